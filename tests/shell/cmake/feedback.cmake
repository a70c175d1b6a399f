# The feedback board: the lists with their likes, one's own posts, and the form.
velmora_add_test(tst_feedback SOURCES tst_feedback.cpp feedback_fixture.h)
velmora_add_test(tst_feedback_form SOURCES tst_feedback_form.cpp feedback_fixture.h)
velmora_add_test(tst_demo_feedback SOURCES tst_demo_feedback.cpp LIBS VelmoraDemo)
