#pragma once

class AppHost;

// Shows "No Internet" / "Please connect to the internet and try again"; returns at once.
void noInernet(AppHost& host);
