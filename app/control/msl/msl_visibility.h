#pragma once

class AppHost;

// Who may add MSL records and sees the hub's "Team Plan": the MSL staff, whose job title (the
// session's "position") is exactly "MSL" or "MSL Junior". Letter case and spaces count: "msl" is
// not MSL staff. Read at each call, so a screen asks it when it is built.
bool mslVisibility(AppHost& host);
