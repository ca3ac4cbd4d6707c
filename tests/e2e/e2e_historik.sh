#!/usr/bin/env bash
# The history from end to end: an exercise by "Öva nu" done to its end and one cancelled land in
# $XDG_DATA_HOME/Rastino/historik.sqlite; "&Statistik" shows them in today's bar (green and red in the
# chart); "Exportera…" through the save dialog writes a CSV whose rows are the database's; the program
# killed with -9 and 200 writers killed with -9 in the middle of their writes leave files that
# PRAGMA integrity_check calls ok; the clicks are active minutes. About 45 s.
source "$(dirname "$0")/e2e.sh"
e2e_borja historik
command -v sqlite3 >/dev/null || e2e_fel "sqlite3 saknas"
STROM="$(dirname "$RASTINO")/../tests/support/historikstrom"
[ -x "$STROM" ] || e2e_fel "historikstrom saknas ($STROM)"
e2e_installningar Intervall=180 mikrointervall=60 antalpergang=1 modellnamn=Nicke timertyp=0
e2e_valj_ovningar 2
DB="$XDG_DATA_HOME/Rastino/historik.sqlite"
fraga() { sqlite3 -batch "$DB" "$1"; }


e2e_starta
e2e_vanta 10 e2e_har_ikon || e2e_fel "ingen ikon i systemfältet"
[ -f "$DB" ] || e2e_fel "ingen historik i $DB"
[ "$(fraga 'PRAGMA journal_mode')" = wal ] || e2e_fel "historiken är inte i WAL-läge"

# ---- Öva nu: one to its end (Nicke's film 2 takes 21.6 s), one cancelled ----
e2e_menyval ovanu
e2e_vanta 10 e2e_har_ovningsfonster || e2e_fel "Öva nu öppnade inget övningsfönster"
sleep 1
e2e_klicka_i "$(e2e_ovningsfonster)" 393 308 # Starta
e2e_vanta 40 e2e_inget_ovningsfonster || e2e_fel "övningen tog inte slut av sig själv"
e2e_menyval ovanu
e2e_vanta 10 e2e_har_ovningsfonster || e2e_fel "Öva nu öppnade inget fönster den andra gången"
sleep 1
e2e_klicka_i "$(e2e_ovningsfonster)" 522 308 # Avbryt
e2e_vanta 10 e2e_inget_ovningsfonster || e2e_fel "Avbryt stängde inte fönstret"
handelser="$(fraga "SELECT slag || ' ' || detalj FROM handelse WHERE slag IN ('serie', 'ovning') ORDER BY id")"
e2e_logg "i historiken: $(echo "$handelser" | tr '\n' ',')"
[ "$handelser" = "$(printf 'serie ovanu\novning klar\nserie ovanu\novning avbruten')" ] ||
    e2e_fel "historiken håller inte de två övningarna: $handelser"
[ "$(fraga "SELECT ovning || ' ' || modell FROM handelse WHERE slag = 'ovning' LIMIT 1")" = "2 Nicke" ] ||
    e2e_fel "övningens nummer och modell saknas"

# ---- The window: today's figures and bar ----
statistik() { e2e_fonster Statistik; }
e2e_menytangent s # &Statistik
e2e_vanta 10 e2e_har_fonster Statistik || e2e_fel "Statistik öppnade inget fönster: $(for w in $(xdotool search --onlyvisible --class rastino); do xdotool getwindowname "$w"; done | tr "\n" ,)"
# The clicks in the exercise windows were input: today has active minutes, written before the window
# read the history.
aktiva="$(fraga "SELECT coalesce(sum(langd), 0) FROM handelse WHERE slag = 'aktiv' AND tid >= $(($(date -d "$(date +%F) 00:00" +%s) * 1000))")"
e2e_logg "aktiva minuter idag: $aktiva"
[ "$aktiva" -gt 0 ] || e2e_fel "inga aktiva minuter idag, fast användaren klickade"
sleep 1
read -r x y < <(e2e_lage "$(statistik)")
e2e_skarmbild 1-vecka
bild="$E2E_BILDER/1-vecka.png"
convert "$bild" -crop "520x340+$x+$y" +repage "$E2E_BILDER/statistik-vecka.png"
# Today is the last of seven bars, at the right end of the chart (12, 62, 496 x 220).
idag="$(convert "$bild" -crop "80x200+$((x + 12 + 400))+$((y + 62 + 5))" +repage -format %c histogram:info:)"
grep -q '(0,140,70)' <<<"$idag" || e2e_fel "ingen grön stapel (gjord) för idag"
grep -q '(200,40,40)' <<<"$idag" || e2e_fel "ingen röd stapel (avbruten) för idag"
e2e_klicka_i "$(statistik)" $((196 + 10)) $((36 + 10)) # 12 veckor
sleep 0.5
e2e_skarmbild 2-veckor
convert "$E2E_BILDER/2-veckor.png" -crop "520x340+$x+$y" +repage "$E2E_BILDER/statistik-12-veckor.png"
e2e_klicka_i "$(statistik)" $((12 + 10)) $((36 + 10)) # 7 dagar again: the period that is exported

# ---- Exportera… through the save dialog ----
csv="$E2E_TMP/export.csv"
e2e_klicka_i "$(statistik)" $((332 + 44)) $((306 + 12)) # Exportera…
dialog() { e2e_fonster "Exportera historiken"; }
e2e_vanta 10 e2e_har_fonster "Exportera historiken" || e2e_fel "Exportera… öppnade ingen dialog"
sleep 0.5
xdotool windowactivate --sync "$(dialog)" 2>/dev/null || true
xdotool key ctrl+a
xdotool type --delay 5 "$csv"
xdotool key Return
e2e_vanta 10 test -s "$csv" || e2e_fel "ingen CSV skrevs"
e2e_logg "CSV: $(wc -l <"$csv") rader"
[ "$(head -n 1 "$csv" | tr -d '\r')" = "tid,slag,detalj,ovning,modell,langd" ] || e2e_fel "CSV:n har fel rubrikrad"
fran=$(($(date -d "$(date -d '6 days ago' +%F) 00:00" +%s) * 1000))
sqlite3 -batch -csv "$DB" "SELECT strftime('%Y-%m-%dT%H:%M:%S', tid / 1000 + offset, 'unixepoch') ||
         printf('%s%02d:%02d', CASE WHEN offset < 0 THEN '-' ELSE '+' END, abs(offset) / 3600, abs(offset) % 3600 / 60),
       slag, nullif(detalj, ''), nullif(ovning, 0), nullif(modell, ''), langd
  FROM handelse WHERE tid >= $fran ORDER BY tid, id" | tr -d '\r' >"$E2E_TMP/databasen.csv"
tail -n +2 "$csv" | tr -d '\r' | diff - "$E2E_TMP/databasen.csv" >&2 || e2e_fel "CSV:ns rader är inte databasens"
grep -q ',ovning,avbruten,2,Nicke,' "$csv" || e2e_fel "den avbrutna övningen saknas i CSV:n"
xdotool key Escape

# ---- kill -9 ----
kill -KILL "$RASTINO_PID"
wait "$RASTINO_PID" 2>/dev/null || true
[ "$(fraga 'PRAGMA integrity_check')" = ok ] || e2e_fel "programmets historik är skadad efter kill -9"
[ "$(fraga "SELECT count(*) FROM handelse WHERE slag = 'ovning'")" -eq 2 ] || e2e_fel "övningar förlorades vid kill -9"
strom="$E2E_TMP/strom.sqlite"
for i in $(seq 200); do
    "$STROM" "$strom" >"$E2E_TMP/strom.ut" 2>&1 &
    pid=$!
    # Killed between 1 and 30 ms after it has begun to write, at any point of a write.
    until grep -q igang "$E2E_TMP/strom.ut" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
    sleep "0.0$(printf '%02d' $((RANDOM % 30 + 1)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if grep -q flyttats "$E2E_TMP/strom.ut"; then e2e_fel "varv $i: historiken var skadad: $(cat "$E2E_TMP/strom.ut")"; fi
done
[ "$(sqlite3 -batch "$strom" 'PRAGMA integrity_check')" = ok ] || e2e_fel "historiken är skadad efter 200 kill -9"
e2e_logg "200 kill -9: $(sqlite3 -batch "$strom" 'SELECT count(*) FROM handelse') händelser, integrity_check ok"
