#pragma once

#include "control/homepage/home_tiles.h"

#include <QList>

class AppHost;

// The tiles of the drug-store home for the session's role ("rule"), read at each call, in their
// order: "Upload Invoice", "Check Invoice" and "Invoices" always, "Export" when a rule other than "0" is
// stored, "Pharmacy" for the rule "2". Every tile opens its page on top.
QList<HomeTile> drugStoreTiles(AppHost& host);
