// When to ask the service again while it does not answer.

// The page may open before the service listens: after failed attempt number `attempt`, it tries
// again at once, then ever more slowly, up to every 5 s. From the fourth attempt on, or at once
// when a listing was on screen, the page says the service is not running (`down`) and counts
// down in whole seconds.
export function retryPlan(attempt, hadListing) {
  const delay = Math.min(5000, attempt === 1 ? 0 : 150 * Math.pow(2, attempt - 2));
  if (attempt < 4 && !hadListing) return { delay, down: false };
  return { delay: Math.max(1000, Math.round(delay / 1000) * 1000), down: true };
}
