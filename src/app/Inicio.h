#pragma once
// The program's two entry modes: the connection hand-off to Falador and the
// ordinary start-up.
int ExecutarPrograma(int argc, char** argv);
