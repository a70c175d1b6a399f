#pragma once

class AppHost;

// The application root: title "Velmora", the light and dark themes, en_US, the Space key as the one
// activate shortcut, the route table, the initial binding and the first page "/SplashScreen".
class MyApp {
 public:
  static void build(AppHost& host);
};
