# Prints a preferences.xml of a child who has written every kanji three times, with the extra <int> keys given
# as KEY=VALUE arguments (sourced by the screenshot and figure scripts).
practised_preferences() {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<preferences>'
    for id in $(seq 4001 4202); do
        echo "  <int key=\"KanjiId_$id\" value=\"1\"/>"
        echo "  <int key=\"KanjiId_${id}_Renshu\" value=\"3\"/>"
    done
    for pair in "$@"; do
        echo "  <int key=\"${pair%%=*}\" value=\"${pair#*=}\"/>"
    done
    echo '</preferences>'
}
