# The product catalogue with its trade-name search, a product's details and its picture full screen.
target_sources(App PRIVATE
  model/class/itemsmodel.h model/class/itemsmodel.cpp
  control/items/items_requests.h control/items/items_requests.cpp
  control/items/itemscon.h control/items/itemscon.cpp
  control/items/itemsdetailscon.h control/items/itemsdetailscon.cpp
  view/items/itemsview.h view/items/itemsview.cpp
  view/items/itemdetails.h view/items/itemdetails.cpp
)
