#pragma once

class SessionDriver;
class StallMonitor;

// The sessions that go through the screens with the lists at their longest (the demo backend's
// --large-lists), signed in as the manager, the account with the most home tiles (every service
// and dashboard tile, the company-wide lists, the second approval of invoices).
//
// "screens": every screen the home tiles reach (and the bell's notification list), one after the
// other: opened from its tile, its content waited for, each of its lists scrolled end to end by page
// steps and by the wheel, then back home; the figures of each screen from its opening to the moment
// the home page shows again.
void everyScreenSession(SessionDriver& driver, StallMonitor& monitor);

// "visits": 20 visits of each of the report database, a region's doctors, the tasks and the plans,
// with the memory after each visit, to show what a visit leaves behind.
void visitsSession(SessionDriver& driver, StallMonitor& monitor);
