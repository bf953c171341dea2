#pragma once
// The NF-e console's rules: the company's notes of one situation in a
// period, by customer and by the search of the sorted column; the cards'
// counts and the listed total; the items of a note; which actions each
// situation allows. Every typed value travels as a parameter.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TConsulta;
class TConexao;

// The cards, one per situation ('1' … '7'), and their colours.
extern const QStringList kCartoesNFe;
extern const QStringList kCoresCartoesNFe;
// The grid's columns (captions) and the fields behind them.
extern const QStringList kTitulosNFe;
extern const QStringList kCamposNFe;

// The text of a situation code ("ABERTA" … "CONTINGÊNCIA"), empty otherwise.
QString TextoDaSituacaoNFe(const QString& codigo);

struct TFiltroNFe {
    int Empresa = 0;
    int Cliente = 0;        // 0: every customer
    int Situacao = 0;       // the card, 0 to 6 (code - 1)
    int Coluna = 4;         // the sorted and searched column
    bool Decrescente = false;
    bool OrdemRecente = true;   // newest first until a title is clicked
    QString Busca;
    QDate Inicio, Fim;
};
// The list: CODIGO first, then the fields of kCamposNFe, SITUACAO and FLAG.
void PrepararListaNFe(TConsulta& consulta, const TFiltroNFe& filtro);
// The list report's rows: the same notes, filter and order as the list.
void PrepararRelatorioListaNFe(TConsulta& consulta, const TFiltroNFe& filtro);

struct TContadoresNFe {
    int Quantidade[7] = {};
    Decimal Total;          // of the listed notes (the filter and its situation)
    bool TotalFalhou = false;
};
TContadoresNFe ContadoresNFe(TConexao& conexao, const TFiltroNFe& filtro);

// The items of a note: ITEM, ID_PRODUTO, COD_BARRA, UNIDADE, DESCRICAO (the
// product's, with its variant's size and colour or its measures), PRECO, QTD, TOTAL.
void PrepararItensNFe(TConsulta& consulta, int nota);

// What the console offers on each card.
struct TAcoesNFe {
    bool CancelarExcluir = false, Excluir = false, Recuperar = false, Imprimir = false, CCe = false, Email = false,
         WhatsApp = false;
};
TAcoesNFe AcoesDaSituacaoNFe(int cartao);

// The console's period presets ("Hoje", "Período Longo", …, "Início do ano")
// and the dates each gives on `hoje`; an unknown preset keeps today to today.
extern const QStringList kPeriodosNFe;
std::pair<QDate, QDate> DatasDoPeriodoNFe(int periodo, const QDate& hoje);

// The customers of the console's list: every person marked as customer,
// "name | CNPJ", ordered by that text.
std::vector<std::pair<int, QString>> ClientesDoConsoleNFe(TConexao& conexao);
