#pragma once

class RoutePlanningController;

// The planning controller shared by every planning view. The first call
// creates it, bound to the route on top of the navigation stack (the
// dashboard, or a standalone planning route), and starts loading the current
// week; later calls find that same instance until the route leaves the stack.
// Throws std::logic_error when no ApiService is registered.
RoutePlanningController* planningController();
