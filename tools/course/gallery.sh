#!/bin/sh
# The course gallery: an overhead picture of every map (the game's map view
# with the holes' tees, aim points and cups marked, and the ground classes
# and height map beside it), every hole from its tee and from above (the
# game's own map screen) at 480 x 320 with the computer amateur's mean
# score on it over five rounds, and an index page that also holds the
# course checker's table.
#
#   tools/course/gallery.sh BUILD_DIR [OUT_DIR]
#
# OUT_DIR defaults to BUILD_DIR/course-gallery; open its index.html.
set -e
build=${1:?usage: gallery.sh BUILD_DIR [OUT_DIR]}
out=${2:-$build/course-gallery}
data=$build/data
mkdir -p "$out"
names="Brambleton Classic|Dedadu Dodir|Ruzivavu Zuvid"
index=$out/index.html
{
  echo '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Brambleton Golf: the courses</title>'
  echo '<style>body{background:#1d2b2b;color:#e8efe8;font-family:sans-serif;margin:16px}'
  echo 'h1,h2{font-weight:normal}figure{display:inline-block;margin:4px 8px 12px 0;vertical-align:top}'
  echo 'figcaption{font-size:13px;color:#b8c8c0}img{border:1px solid #4a6060;display:block}</style></head><body>'
  echo '<h1>Brambleton Golf: the 54 holes</h1>'
} > "$index"
# The game's map screen of a hole, shortly after the hole starts.
overhead=$out/overhead.txt
printf 'at 3000 key 7\nat 4500 shot overhead.png\nat 4600 end\n' > "$overhead"
rounds="1 2 3 4 5"
for course in 0 1 2; do
  name=$(echo "$names" | cut -d'|' -f$((course + 1)))
  echo "<h2>Course $course: $name</h2>" >> "$index"
  # The amateur's rounds, one seed of its errors each, played side by side.
  for seed in $rounds; do
    "$build/golf" --headless --autoplay --course $((course + 1)) --holes 18 --skill amateur --seed "$seed" \
      --rules classic --data "$data" --prefs "$(mktemp -d)" > "$out/amateur_c${course}_$seed.txt" &
  done
  wait
  means=$out/amateur_c$course.txt
  cat "$out"/amateur_c${course}_[0-9]*.txt | awk '$1 == "course" { sum[$4] += $8; n[$4]++ }
    END { for (h = 1; h <= 18; h++) if (n[h]) printf "%d %.1f\n", h, sum[h] / n[h] }' > "$means"
  for first in 1 4 7 10 13 16; do
    map=c${course}_holes_${first}-$((first + 2))
    "$build/tools/course/courseview" "$data" "$map" "$out/$map.png"
    "$build/tools/swf/maprender" "$data/$map" "$out/$map" --course "$course" --data "$data" > /dev/null
    echo "<div><figure><img src=\"$map.png\" width=512 height=512><figcaption>$map: tees blue, aim points yellow, cups red</figcaption></figure>" >> "$index"
    echo "<figure><img src=\"${map}_classes.png\" width=256 height=256><figcaption>ground classes</figcaption></figure>" >> "$index"
    echo "<figure><img src=\"${map}_height.png\" width=256 height=256><figcaption>height map</figcaption></figure></div><div>" >> "$index"
    for hole in $first $((first + 1)) $((first + 2)); do
      shot=c${course}_hole_$hole.png
      above=c${course}_hole_${hole}_above.png
      "$build/tools/view3d/view3d" "$map" "$out/$shot" --data "$data" --course "$course" --hole "$hole" --size 480x320 > /dev/null
      shots=$(mktemp -d)
      "$build/golf" --headless --size 480x320 --course $((course + 1)) --hole "$hole" --script "$overhead" \
        --shots "$shots" --data "$data" --prefs "$(mktemp -d)" > /dev/null
      mv "$shots/overhead.png" "$out/$above"
      mean=$(awk -v h="$hole" '$1 == h { print $2 }' "$means")
      echo "<figure><img src=\"$shot\" width=480 height=320><figcaption>hole $hole from the tee: the amateur's mean ${mean:-?} over five rounds</figcaption></figure>" >> "$index"
      echo "<figure><img src=\"$above\" width=480 height=320><figcaption>hole $hole from above</figcaption></figure>" >> "$index"
    done
    echo "</div>" >> "$index"
  done
done
"$build/tools/course/courseview" --arrow "$data" "$out/arrow.png"
echo '<h2>The course checker</h2><pre>' >> "$index"
"$build/tools/course/coursecheck" "$data" >> "$index" || true
echo '</pre>' >> "$index"
echo '<h2>The wind arrow in its 32 directions (3x)</h2><img src="arrow.png">' >> "$index"
echo '</body></html>' >> "$index"
echo "$index"
