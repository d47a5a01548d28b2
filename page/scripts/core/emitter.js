// A small emitter: the parts of the page tell each other of a change without knowing who
// listens.

export function makeEmitter() {
  const listeners = [];
  return {
    on(fn) { listeners.push(fn); },
    emit(...args) { for (const fn of listeners) fn(...args); },
  };
}
