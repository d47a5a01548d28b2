// The linter over the page's sources, with the rules of page/eslint.config.js: no problem in the
// sources, and each rule that matters here does catch its fault.
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { ESLint } from "eslint";
import { pageDir } from "./page-build.mjs";

const eslint = new ESLint({ cwd: pageDir, overrideConfigFile: path.join(pageDir, "eslint.config.js") });
const problems = (results) => results.flatMap((r) => r.messages.map((m) => `${path.relative(pageDir, r.filePath)}:${m.line} ${m.ruleId}: ${m.message}`));

test("the page's sources have no problem the linter knows of", async () => {
  const results = await eslint.lintFiles(["scripts/**/*.js"]);
  assert.ok(results.length > 50, "the sources were linted");
  assert.deepEqual(problems(results), []);
});

test("the linter finds a name not declared, an import or variable left unused, and a name used before it is defined", async () => {
  const cases = [
    ["export function f() { return undeclaredName; }\n", "no-undef"],
    ['import { $ } from "../core/dom.js";\nexport const x = 1;\n', "no-unused-vars"],
    ["export function f() { const y = 2; return 1; }\n", "no-unused-vars"],
    ["export const a = b + 1;\nconst b = 2;\nexport { b };\n", "no-use-before-define"],
    ["export function f() {}\nf(1);\nexport class K extends Base {}\nclass Base {}\n", "no-use-before-define"],
  ];
  for (const [text, rule] of cases) {
    const [result] = await eslint.lintText(text, { filePath: path.join(pageDir, "scripts", "core", "lint-case.js") });
    assert.ok(result.messages.some((m) => m.ruleId === rule), `${rule} in: ${text}`);
  }
});
