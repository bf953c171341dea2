#pragma once
// The exception trace: one ERRO line in the area "Excecoes" with the class,
// the place it was raised, the screen context and a scan of the stack.
#include <QString>
#include <exception>
#include <functional>

void RastrearExcecao(const QString& evento, const std::exception& e);

// Screen being built, named in traces while set (cleared with an empty text).
void DefinirTelaEmMontagem(const QString& titulo);
QString TelaEmMontagem();

// The screen context ("tela=... campo=...") comes from the screen layer when
// there is one; without it both are "-".
struct TContextoTela {
    QString form;    // class name of the active form, or empty
    QString campo;   // name of the focused control, or empty
    QString classeCampo;
};
void DefinirFonteContextoTela(std::function<TContextoTela()> fonte);
