#pragma once
// The look of the program's data grids: field kinds, money and number texts,
// row backgrounds, two-level titles and empty-state texts as plain rules, and
// the painting routines that forms with grids of their own call from their
// cell drawing so they look like TGradeBS.
#include "ui/kit/Tema.h"

#include <QRect>
#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QAbstractItemView;
class QModelIndex;
class QPainter;
class QTableView;

enum class TTipoCampo { Desconhecido, Texto, Inteiro, Decimal, Flutuante, Data, DataHora, Hora, Booleano };

// Kind of a field from one of its values (Decimal is the BCD kind).
TTipoCampo TipoDoValor(const QVariant& v);
bool EhCampoDecimal(TTipoCampo t);     // BCD and floating point
bool EhCampoAlinhavel(TTipoCampo t);   // decimal, integer, dates and times
// Decimal fields whose upper-case name is one of the money names.
bool EhCampoMonetario(const QString& nome, TTipoCampo t);

// A number in the Brazilian form with a pattern such as ",0.00" or
// "R$ ,0.00" (text before the digits kept; "," asks for thousands groups; the
// zeros after "." are the decimals). A negative value starts with "-".
QString FormatarNumero(const QVariant& valor, const QString& formato);
// Display text of a value: empty for null; numbers in the Brazilian form
// (the decimal's own scale without a format); dates as dd/mm/yyyy.
QString TextoDeExibicao(const QVariant& valor, TTipoCampo t, const QString& formato = {});
// Cell text of a money field.
QString TextoMonetario(const QVariant& valor, TTipoCampo t, const QString& formato = {});
bool NuloOuZero(const QVariant& valor);
constexpr TCor CinzaDeZero = 0xB4B4B4;

// Row background.
struct TFundoDaLinha {
    TCor fundo = clBranco;
    TCor texto = Neutro::TextoEscuro;
    bool negrito = false;
    bool marca = false;   // the 4-pixel bar of the current row
};
TFundoDaLinha FundoDaLinha(int colunaDeDados, bool vazio, bool atual, bool sobre, int registro, bool negrito);
constexpr TCor FundoLinhaAtual = 0xE7F1FF;
constexpr TCor FundoLinhaSobre = 0xCCF2FF;
constexpr TCor FundoLinhaImpar = 0xF7F7F7;

// Empty-state text.
QString TextoDoVazio(const QString& textoVazio, bool podeInserir, bool botaoIncluir);

// A caption "Grupo|Sub" split at the first "|".
struct TTituloDividido {
    QString grupo, sub;
    bool dividido = false;
};
TTituloDividido SepararTitulo(const QString& titulo);

// ---- Painting routines -------------------------------------------------

bool SemRegistros(const QAbstractItemModel* modelo);
bool EhLinhaAtual(const QAbstractItemView* grade, const QModelIndex& indice);
bool MouseNaLinha(const QAbstractItemView* grade, const QRect& celula);
void MarcarLinhaAtual(QPainter& p, const QRect& celula);
// Fills the row background and sets the painter's pen and font weight.
TFundoDaLinha PintarFundoDaLinha(QPainter& p, const QRect& celula, int colunaDeDados, bool vazio, bool atual,
                                 bool sobre, int registro, bool negrito);
TFundoDaLinha PintarLinhaDaGrade(QPainter& p, const QAbstractItemView* grade, const QModelIndex& i,
                                 const QRect& celula, int colunaDeDados);
TFundoDaLinha PintarLinhaSemRealce(QPainter& p, const QAbstractItemView* grade, const QModelIndex& i,
                                   const QRect& celula, int colunaDeDados);
// List-mode and register-mode cell texts (after the background).
void DesenharCelulaFormatada(QPainter& p, const QRect& celula, const QVariant& valor, const QString& campo,
                             Qt::Alignment alinhamento, const QString& formato, TCor corTexto);
void DesenharCelulaNumerica(QPainter& p, const QRect& celula, const QVariant& valor, Qt::Alignment alinhamento,
                            const QString& formato, TCor corTexto);
void DesenharEtiquetaNaCelula(QPainter& p, const QRect& celula, const QString& texto, TCor cor);
void DesenharIconeNaCelula(QPainter& p, const QRect& celula, const QString& glifo, const QString& alternativa,
                           const QString& legenda, TCor cor, int tamanho, bool realce, bool mouseSobre);
// Theme of a table view: fonts, lines, colours.
void EstilizarGrade(QTableView* grade);
