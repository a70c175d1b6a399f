# The gallery of product material: the categories, a category's products with their pictures and
# documents, and the forms that add and change a product.
target_sources(App PRIVATE
  control/gallery/gallery_requests.h control/gallery/gallery_requests.cpp
  control/gallery/gallery_list_con.h control/gallery/gallery_list_con.cpp
  control/gallery/gallery_view_con.h control/gallery/gallery_view_con.cpp
  control/gallery/gallery_item_con.h control/gallery/gallery_item_con.cpp
  control/gallery/gallery_insert_con.h control/gallery/gallery_insert_con.cpp
  control/gallery/gallery_update_con.h control/gallery/gallery_update_con.cpp
  view/gallery/gallery_page.h view/gallery/gallery_page.cpp
  view/gallery/gallery_by_categories.h view/gallery/gallery_by_categories.cpp
  view/gallery/gallery_item_view.h view/gallery/gallery_item_view.cpp
  view/gallery/gallery_form.h view/gallery/gallery_form.cpp
  view/gallery/gallery_insert_view.h view/gallery/gallery_insert_view.cpp
  view/gallery/gallery_update_view.h view/gallery/gallery_update_view.cpp
)
