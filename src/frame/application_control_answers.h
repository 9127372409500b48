// The application's answers to the controls (ui/control_host.h): the scene manager's state and
// what it keeps of the own character, the input method with the skill hot-key sets, and the
// screen size, each read from the scene manager, the input translator and the application at the
// question. The three set the answers when they are made.
#pragma once

void AnswerControlsFromApplication();
