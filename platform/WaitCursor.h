#pragma once
// The hourglass for the time of a scope: shown when the guard is made, and the cursor shown
// before it back however the scope ends (a return, an exception). Guards nest.
namespace qor {

class TWaitCursor {
public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace qor
