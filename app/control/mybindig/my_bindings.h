#pragma once

class AppHost;

// The initial binding: what the first page finds registered.
class MyBindings {
 public:
  static void dependencies(AppHost& host);
};
