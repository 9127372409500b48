// The scene base's answers to the controls (ui/control_host.h): the current scene's container,
// input-method indicator, id, own character and world answers, read at each question. Every
// scene sets them when it is made.
#pragma once

void AnswerControlsFromScenes();
