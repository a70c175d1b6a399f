# What the device keeps in its boxes for the forms: the cached doctors and the notes, the loaders
# that refill the reference lists from the backend, the filters the forms search them with, and
# the suggestion row of a cached doctor.
target_sources(App PRIVATE
  model/class/cached_doctor.h model/class/cached_doctor.cpp
  model/class/drname_for_test.h
  model/class/dr_name_for_msl.h
  model/class/notes_model.h model/class/notes_model.cpp
  model/function/lookup_requests.h model/function/lookup_requests.cpp
  model/function/lookup_caches.h model/function/lookup_caches.cpp
  model/function/search_filters.h model/function/search_filters.cpp
  model/function/doctor_matching.h
  model/function/product_names.h model/function/product_names.cpp
  model/function/doctor_index.h model/function/doctor_index.cpp
  model/function/doctor_index_cache.h model/function/doctor_index_cache.cpp
  model/design/doctor_suggestion.h model/design/doctor_suggestion.cpp
)
