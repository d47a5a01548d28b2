// The linter's rules for the page's sources (tests/page runs it): the faults it catches are those
// this code can have, a name that is not declared, an import or a variable left unused, a name
// used before its declaration runs. The page runs in the browser: its globals are listed here,
// so that any other free name is a fault.

const browser = [
  "window", "document", "location", "history", "navigator", "localStorage", "sessionStorage", "console",
  "setTimeout", "clearTimeout", "setInterval", "clearInterval", "requestAnimationFrame", "cancelAnimationFrame",
  "queueMicrotask", "performance", "getComputedStyle", "matchMedia", "addEventListener", "createImageBitmap",
  "ResizeObserver", "MutationObserver", "IntersectionObserver", "WebSocket", "Image", "Option", "Event",
  "Blob", "URL", "HTMLElement", "HTMLImageElement", "DOMParser",
];

export default [
  {
    files: ["scripts/**/*.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "module",
      globals: Object.fromEntries(browser.map((name) => [name, "readonly"])),
    },
    linterOptions: { reportUnusedDisableDirectives: "error" },
    rules: {
      "no-undef": "error",
      "no-unused-vars": ["error", { caughtErrors: "none" }],
      // Top-level statements use a variable or class only after its declaration has run; the
      // functions they call, and functions called later, may use anything.
      "no-use-before-define": ["error", { functions: false, classes: true, variables: false, allowNamedExports: false }],
      "no-redeclare": "error",
      "no-shadow-restricted-names": "error",
      "no-dupe-keys": "error",
      "no-duplicate-case": "error",
      "no-fallthrough": "error",
      "no-unreachable": "error",
      "no-const-assign": "error",
      "no-import-assign": "error",
      "no-self-assign": "error",
      "no-self-compare": "error",
      "no-unsafe-finally": "error",
      "no-unsafe-negation": "error",
      "no-cond-assign": ["error", "except-parens"],
      "no-constant-condition": ["error", { checkLoops: false }],
      "use-isnan": "error",
      "valid-typeof": "error",
      "no-global-assign": "error",
      "no-implicit-globals": "error",
      "no-unused-expressions": ["error", { allowShortCircuit: true, allowTernary: true }],
    },
  },
];
