#pragma once

// Puts every class-wide field of the game back to its value at program start. A fresh run and
// every test fixture begin here, so nothing class-wide leaks from one session into the next.
// The source check fails the build's tests when a class with such fields is missing below.
void resetClassWideState();
