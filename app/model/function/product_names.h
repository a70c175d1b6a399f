#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

class AppHost;

// The product names of the cache ("item") that contain `query` whatever the letter case, in the
// box's order; an empty query gives them all. An empty cache, or one of another session, is
// filled from the backend first (getProductList), and that load's failure is this one's.
QCoro::Task<QStringList> cachedProductNames(AppHost& host, QString query);
