/*
 * Turns each input call into one line of text and keeps the lines in order until take() hands them
 * over, so a test can compare a run of inputs with plain strings.
 */
#include "platform/tests/RecordingSink.h"

#include <cstdio>

void RecordingSink::key(int virtualKey, bool down)
{
    char line[32];
    std::snprintf(line, sizeof line, "key 0x%02x %s", virtualKey, down ? "down" : "up");
    m_lines.push_back(line);
}

void RecordingSink::character(int code)
{
    char line[32];
    std::snprintf(line, sizeof line, "char 0x%02x", code);
    m_lines.push_back(line);
}

bool RecordingSink::pen(UINT message, int screenX, int screenY)
{
    const char* what = message == WM_LBUTTONDOWN ? "down" : message == WM_LBUTTONUP ? "up" : "move";
    m_lines.push_back(std::string("pen ") + what + " " + std::to_string(screenX) + " " + std::to_string(screenY));
    // Only a press can be refused, and it is recorded even then.
    return message != WM_LBUTTONDOWN || m_takesPen;
}

void RecordingSink::activate(bool active) { m_lines.push_back(active ? "activate 1" : "activate 0"); }

std::vector<std::string> RecordingSink::take()
{
    std::vector<std::string> lines;
    // Leaves m_lines empty, so the next call returns only newer input.
    lines.swap(m_lines);
    return lines;
}
