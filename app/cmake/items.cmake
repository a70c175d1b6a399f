# The product catalogue with its trade-name search.
target_sources(App PRIVATE
  model/class/itemsmodel.h model/class/itemsmodel.cpp
  control/items/items_requests.h control/items/items_requests.cpp
  control/items/itemscon.h control/items/itemscon.cpp
  view/items/itemsview.h view/items/itemsview.cpp
)
