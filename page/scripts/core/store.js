// What the page keeps in the browser: settings across visits in localStorage, and what lasts the
// browser session (where each folder was left, its filter) in sessionStorage. Either may be off
// for a page opened from disk; then nothing is kept and the defaults hold.

export const store = {
  get(k, d) { try { const v = localStorage.getItem("gallery." + k); return v === null ? d : v; } catch (e) { return d; } },
  set(k, v) { try { localStorage.setItem("gallery." + k, String(v)); } catch (e) { /* storage may be off for file pages */ } },
};

// The value kept under key for the session, parsed from JSON, or `fallback`.
export function sessionValue(key, fallback) {
  try {
    const text = sessionStorage.getItem(key);
    return text === null ? fallback : JSON.parse(text);
  } catch (e) { return fallback; }
}
export function keepForSession(key, value) {
  try { sessionStorage.setItem(key, JSON.stringify(value)); } catch (e) { /* nothing kept */ }
}
