#include "RecordingMeltCore.h"

const char* ControlName(MeltControl control) {
    switch (control) {
        case MeltControl::btnsel: return "btnsel";
        case MeltControl::btnmelt: return "btnmelt";
        case MeltControl::Panel4: return "Panel4";
        case MeltControl::Label5: return "Label5";
        case MeltControl::pbar1: return "pbar1";
        case MeltControl::btncancel: return "btncancel";
        case MeltControl::Image1: return "Image1";
        case MeltControl::ToolWindow: return "ToolWindow";
    }
    return "?";
}

std::vector<std::string> RecordingMeltCore::Entries(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : log) {
        if (entry.compare(0, prefix.size(), prefix) == 0) found.push_back(entry);
    }
    return found;
}

std::vector<int> RecordingMeltCore::MeterPositions() const {
    std::vector<int> positions;
    for (const std::string& entry : Entries("meter ")) positions.push_back(std::stoi(entry.substr(6)));
    return positions;
}

void RecordingMeltCore::Note(const std::string& entry) {
    if (logging) log.push_back(entry);
}

void RecordingMeltCore::SetControlVisible(MeltControl control, bool visible) {
    log.push_back(std::string(visible ? "show " : "hide ") + ControlName(control));
}

void RecordingMeltCore::RepaintNow(MeltControl control) { Note(std::string("repaint ") + ControlName(control)); }

void RecordingMeltCore::SetStatusCaption(const std::string& caption) { log.push_back("caption " + caption); }

void RecordingMeltCore::SetMeterPosition(int percent) { Note("meter " + std::to_string(percent)); }

void RecordingMeltCore::ProcessMessages() {
    ++pumps;
    Note("pump");
    if (pumps == cancelAtPump) FCancelRequested = 1;
    if (onPump) onPump(pumps);
}

void RecordingMeltCore::ShowMessage(const std::string& text) {
    log.push_back("message " + text);
    messages.push_back(text);
}

bool RecordingMeltCore::SubDivideLit() {
    log.push_back("read SubDivide");
    return subDivide;
}

bool RecordingMeltCore::SmoothLit() {
    log.push_back("read Smooth");
    return smooth;
}

int RecordingMeltCore::PassesValue() {
    log.push_back("read passes");
    return passes;
}

int RecordingMeltCore::TensionValue() {
    log.push_back("read tension");
    return tension;
}
