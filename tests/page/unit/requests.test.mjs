import { test } from "node:test";
import assert from "node:assert/strict";
import { requestFor, canAskFor } from "../../../page/scripts/logic/requests.js";

// What the service takes as the request path: every marker removed in one pass, left to right.
const requestPath = (message) => message.split("gallery:").join("");

test("a folder's path is asked for so that the service's one pass over its markers gives it back", () => {
  const cases = [
    ["", "gallery:"],
    ["Holiday/Day1", "gallery:Holiday/Day1"],
    ["a gallery: b", "gallery:a gallgallery:ery: b"],
    ["gallery:", "gallery:gallgallery:ery:"],
    ["gallery:gallery:", "gallery:gallgallery:ery:gallgallery:ery:"],
    ["gallgallery:ery:", "gallery:gallgallgallery:ery:ery:"],
    ["x/gallery:y/gallery", "gallery:x/gallgallery:ery:y/gallery"],
    ["Gallery:x", "gallery:Gallery:x"],
  ];
  for (const [path, message] of cases) {
    assert.equal(requestFor(path), message, path);
    assert.equal(requestPath(message), path, path);
  }
});

test("a path holding a name that is not UTF-8 cannot be asked for", () => {
  const cases = [
    ["Holiday", true],
    ["😀 emoji/ä", true],
    ["caf\uDCE9", false],
    ["a/\uD800", false],
    ["\uDC00\uD800", false],
  ];
  for (const [path, can] of cases) {
    assert.equal(canAskFor(path), can, JSON.stringify(path));
    assert.equal(requestFor(path) === null, !can, JSON.stringify(path));
  }
});
