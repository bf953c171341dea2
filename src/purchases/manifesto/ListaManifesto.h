#pragma once
// The received-notes window's list: the company's NFE_MANIFESTO rows of a
// period, by situation card, ordered and searched by a column; every value
// from the user bound as a parameter.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <array>

class TConsulta;
class TConexao;

struct TFiltroManifesto {
    int Empresa = 0;
    int Coluna = 0;           // 0..8: DT_ENTRADA SITUACAO DT_EMISSAO NUMERO CHAVE CNPJ NOME NSU VALOR
    bool Descendente = true;
    QDate Inicio, Fim;
    QString Busca;
    bool PorParte = false;    // EMPRESA.PESQUISA_POR_PARTE: key and name contain the text
    int Cartao = 0;           // 0 pending, 1 purchase, 2 accepted, 3 refused, 4 all
};

namespace ListaManifesto {
QString Coluna(int indice);
// Columns in the grid's order (0..8), then CODIGO (9).
void Preparar(TConsulta& q, const TFiltroManifesto& f);
// Count and sum of each card (the card condition left out).
struct TContador {
    int quantos = 0;
    Decimal soma;
};
std::array<TContador, 5> Contar(TConexao& c, const TFiltroManifesto& f);
// What the buttons of a row allow (F4, F5, F6).
struct TBotoes {
    bool aceitar = false, recusar = false, gerar = true;
};
TBotoes BotoesDe(const QString& situacao);
// The situation's tag in the list: its text and colour ("#RRGGBB").
struct TEtiqueta {
    QString texto, cor;
};
TEtiqueta EtiquetaDaSituacao(const QString& situacao);
// The purchase list's banner: notes waiting for a manifest (situation
// empty, P or A), those whose 180 days end within 30 days, those past them;
// empty text when none waits.
QString TextoDasPendencias(TConexao& c, int empresa, const QDate& hoje);
// EMPRESA.PESQUISA_POR_PARTE is "S".
bool PesquisaPorParte(TConexao& c, int empresa);
}  // namespace ListaManifesto
