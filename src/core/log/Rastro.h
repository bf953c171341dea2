#pragma once
// The exception trace: one ERRO line in the area "Excecoes" with the class,
// the place it was raised, the screen context and a scan of the stack.
#include <QList>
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

// The pieces of the line, apart so their format can be checked with chosen values.
namespace Rastro {
// The running program's own image: its base address and the end of its last
// loaded segment. Offsets are taken from the base, so they match a symbol map
// of the same build.
struct TImagem {
    quintptr base = 0;
    quintptr fim = 0;
    bool Contem(quintptr endereco) const { return endereco > base && endereco < fim; }
};
TImagem ImagemDoPrograma();
// "%p (offset %x)" inside the image, "%p" outside it.
QString TextoDoEndereco(quintptr endereco, const TImagem& imagem);
// Offsets (hex) of the first 24 addresses that lie inside the image, joined by ",".
QString TextoDaPilha(const QList<quintptr>& enderecos, const TImagem& imagem);
// "tela=... campo=... (...)" plus " montando=..." when a screen is being built.
QString TextoDoContexto(const TContextoTela& contexto, const QString& montando);
constexpr int MaximoDaPilha = 24;
}
