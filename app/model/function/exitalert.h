#pragma once

class AppHost;

// Asks "Are you sure exit from Velmora !!": "Yes" ends the application with status 0, "No" closes
// the question (and the snackbar on screen, if any). Returns true at once.
bool alertExit(AppHost& host);
