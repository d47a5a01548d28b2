# The gallery page's sources under page/, in the order the build puts them into the one
# index.html (cmake/assemble_page.cmake). The order of the styles is their cascade. The scripts
# run as one classic script in one scope, in this order: a file's top-level statements may use
# only what the files before it declare; functions may be called from anywhere once the page
# has started.
set(GALLERY_PAGE_SHELL shell.html)

set(GALLERY_PAGE_STYLES
  styles/base.css
  styles/bar.css
  styles/main.css
  styles/cards.css
  styles/tiles.css
  styles/messages.css
  styles/dialogs.css
  styles/viewer.css
  styles/search.css
  styles/narrow.css
  styles/controls.css
  styles/viewer-tools.css
  styles/view-options.css
  styles/long-names.css
  styles/crumb-menu.css
  styles/favourites.css
  styles/notes.css
  styles/touch.css
)

set(GALLERY_PAGE_MARKUP
  markup/icons.html
  markup/bar.html
  markup/main.html
  markup/viewer.html
  markup/help.html
  markup/favourites.html
)

set(GALLERY_PAGE_SCRIPTS
  # Functions of values, no document: each is unit-tested under Node (tests/page/unit).
  scripts/logic/url-parts.js
  scripts/logic/routes.js
  scripts/logic/file-urls.js
  scripts/logic/listing.js
  scripts/logic/name-order.js
  scripts/logic/query.js
  scripts/logic/result-order.js
  scripts/logic/counts.js
  scripts/logic/load-order.js
  scripts/logic/kept-budget.js
  scripts/logic/crawl-bounds.js
  scripts/logic/lanes.js
  scripts/logic/held-listings.js
  scripts/logic/zoom-limits.js
  scripts/logic/grid-geometry.js
  scripts/logic/justified-rows.js
  scripts/logic/strip-window.js
  scripts/logic/crumb-fold.js
  scripts/logic/favourites.js
  scripts/logic/retry.js
  # The page itself.
  scripts/dom.js
  scripts/service.js
  scripts/loader.js
  scripts/kept.js
  scripts/rows-layout.js
  scripts/grid.js
  scripts/state.js
  scripts/favourites.js
  scripts/folder-grids.js
  scripts/sort-filter.js
  scripts/names-theme.js
  scripts/messages.js
  scripts/controls.js
  scripts/crumb-menu.js
  scripts/crumbs.js
  scripts/navigation.js
  scripts/crawl.js
  scripts/search.js
  scripts/search-results.js
  scripts/favourites-view.js
  scripts/viewer.js
  scripts/viewer-show.js
  scripts/viewer-zoom.js
  scripts/viewer-gestures.js
  scripts/slideshow.js
  scripts/viewer-toolbar.js
  scripts/viewer-extras.js
  scripts/viewer-favourite.js
  scripts/viewer-keys.js
  scripts/help.js
  scripts/folder-keys.js
  scripts/view-options.js
  scripts/filter-memory.js
  scripts/filter-hint.js
  scripts/notes.js
  scripts/bar.js
  scripts/start.js
)
