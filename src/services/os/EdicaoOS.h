#pragma once
// What the service-order editor and list write and read: a new order stored
// at once, the header fields the editor edits (and only those, so a status,
// a note link or totals changed on another computer are never reverted), the
// lines with their guards, discounts and totals recomputed from the lines in
// the same write, and the list's search with bound parameters.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class TConsulta;
class TDados;

// ---- header
struct TCabecalhoOS {
    int Codigo = 0, Cliente = 0, Tipo = 0;
    QString Nome, Descricao, NumeroSerie, Observacao, Situacao;
    QDate Emissao;
    // The technician's appointment (the agenda; it decides no commission).
    int TecnicoAgenda = 0;
    QDate DataAgendada;
    QTime HoraAgendada;
    // Who took the order in (0: nobody chosen).
    int Atendente = 0;
    // The object of the service beyond its description and serial, and the
    // problem as told and the technician's report.
    QString Marca, Modelo, Placa, Problema, Laudo;
    int Ano = 0;                // 0: not given
    std::optional<Decimal> Km;  // empty: not given
    // The customer's document and phone as taken for this order.
    QString Documento, Fone;
    // When the work started (required once given), is promised, and ended.
    QDate DataInicio, Previsao, DataTermino;
    QTime HoraInicio, HoraTermino;
};
// A new order of the company's default type, stored and committed at once.
int NovaOS(TDados& d);
TCabecalhoOS LerCabecalhoOS(TDados& d, int os);
// The customer's name for a code (empty when there is none).
QString NomeDoClienteOS(TDados& d, int cliente);
// The agenda's date as typed, digits only: 1-2 the day, 3-4 day and month,
// 5-6 day, month and a year of the 2000s, 7 or more DDMMYYYY, the rest from
// `hoje`; no digit clears. False with the message on an impossible date.
bool LerDataAgendaOS(const QString& texto, const QDate& hoje, QDate& oData, QString& oErro);
// The agenda's time: more than two digits end in the minutes ("830" 08:30),
// else the hour; no digit clears. False with the message when out of range.
bool LerHoraAgendaOS(const QString& texto, QTime& oHora, QString& oErro);
// The object's year, mileage and plate as typed into `c`: the year four
// digits (1900-2100), the mileage digits with an optional decimal comma (up
// to 9.999.999), the plate up to 7 letters and digits (a dash or blanks
// dropped, upper-cased); empty clears. False with the message otherwise.
bool LerObjetoDigitadoOS(const QString& ano, const QString& km, const QString& placa, TCabecalhoOS& c, QString& oErro);
// A header date typed as dd/mm/aaaa (blank or only the mask clears) and a
// time as hh:mm, ASCII digits only, years 1900-2100; false with the message
// naming `campo` otherwise.
bool LerDataDaTelaOS(const QString& texto, const QString& campo, QDate& oData, QString& oErro);
bool LerHoraDaTelaOS(const QString& texto, const QString& campo, QTime& oHora, QString& oErro);

// A customer for the order's header, as the type-ahead lists it.
struct TClienteDaOS {
    int Codigo = 0;
    QString Razao, Cnpj, Ie, Fone;  // Fone: the first non-blank of the cell phones and phones
};
// The phone an order takes from its customer: the first non-blank, trimmed.
QString FoneDoClienteOS(const QString& celular1, const QString& celular2, const QString& fone1, const QString& fone2);
// Customers whose name starts with (or, with PESQUISA_POR_PARTE, holds) the
// typed text, or whose document starts with its first 14 characters.
QList<TClienteDaOS> ClientesParaOS(TDados& d, const QString& texto);
TClienteDaOS ClienteDaOS(TDados& d, int cliente);
// "Este cliente tem serviço EM GARANTIA: ..." with the customer's other
// orders (at most three, the latest warranties first) still under warranty;
// empty when none.
QString AvisoDeGarantiaOS(TDados& d, int cliente, int os, const QDate& hoje);

// Writes the edited fields (customer, name, document, phone, dates,
// attendant, the object, problem and report, notes, agenda) and
// the totals from the lines. The name comes from the customer only when the
// customer changed (a walk-in name stays). Empty on success, else the reason.
QString GravarCabecalhoOS(TDados& d, const TCabecalhoOS& c);

// What the editor shows of the order's type: its description, the nature
// of the object (N none, E equipment, V vehicle, I real estate) and the
// captions of the object, problem and report sections (blank: the standard
// ones). `Achou` false when the type is gone.
struct TTipoNaTelaOS {
    bool Achou = false;
    QString Descricao, Natureza = QStringLiteral("E"), RotuloObjeto, RotuloProblema, RotuloLaudo;
};
// The type `tipo` (1, the factory type, when the order has none).
TTipoNaTelaOS LerTipoNaTelaOS(TDados& d, int tipo);

// ---- finance page: the order's payments and its receivable parcels
struct TPagamentoDaOS {
    int Codigo = 0;
    QDate Data;
    QTime Hora;
    QString Tipo, Forma, Observacao, Usuario, Situacao;  // Tipo SINAL/RECEBIMENTO; Situacao ATIVO/ESTORNADO
    Decimal Valor;
};
QList<TPagamentoDaOS> PagamentosDaOS(TDados& d, int os);
struct TParcelaDaOS {
    QString Doc, Situacao;  // BAIXADA, CANCELADA or EM ABERTO
    QDate Vencimento;
    Decimal Valor, Recebido;
};
QList<TParcelaDaOS> ParcelasDaOS(TDados& d, int os);

// ---- lines
struct TLinhaOS {
    int Codigo = 0, Produto = 0;
    QString Tipo, Descricao;
    Decimal Qtd, Preco, Total;
    int Garantia = 0;  // warranty days (0: none)
    int Grade = 0;     // the product's grade chosen (0: none)
};
QList<TLinhaOS> LinhasDaOS(TDados& d, int os, const QString& tipo);
// One line of the order (empty when it is not one of `os`).
std::optional<TLinhaOS> LinhaDaOS(TDados& d, int os, int item);

// "3*789" → 3 and "789"; "*789", "x*789" and "789" → 1.
struct TCodigoDigitadoOS {
    Decimal Qtd;
    QString Codigo;
};
TCodigoDigitadoOS LerCodigoDeBarrasOS(const QString& texto);

struct TRecusaLinhaOS {
    QString Titulo, Mensagem;
    bool Vazia() const { return Mensagem.isEmpty(); }
};
// The grades of a product that has them (GRADE = 'S'; none otherwise), by description.
struct TGradeDaLinhaOS {
    int Codigo = 0;
    QString Descricao;
    Decimal Qtd, Preco;
};
QList<TGradeDaLinhaOS> GradesDaLinhaOS(TDados& d, int produto);
// The grade chosen for a line: the line takes it and its price, through the
// line's guards; only a grade of the line's own product.
TRecusaLinhaOS AplicarGradeNaLinhaOS(TDados& d, int os, int item, int grade);
// The order's line entered last (0: none).
int UltimaLinhaOS(TDados& d, int os);
// Why an order of status `situacao` takes no new line (empty: it does).
QString RecusaDeNovaLinhaOS(const QString& situacao);
// A line from the barcode box on tab `aba` (S services, P parts, M materials).
TRecusaLinhaOS LancarPorCodigoDeBarrasOS(TDados& d, int os, const QString& aba, const QString& texto);
// A line of a product by code, or of free text (`produto` 0).
TRecusaLinhaOS IncluirLinhaOS(TDados& d, int os, const QString& aba, int produto, const Decimal& qtd,
                              const QString& descricaoLivre = {}, const Decimal& preco = Decimal(-1, 0));
TRecusaLinhaOS ExcluirLinhaOS(TDados& d, int os, int item);
// A posted line as it stands after an edit (`nova.Codigo` the line): the
// stock already moved stops a quantity or product change, a serial product
// is not taken, the description is required and a lower total must not fall
// below what was paid; then the total, its fiscal data and the order's
// totals are written together.
TRecusaLinhaOS AlterarLinhaOS(TDados& d, int os, const TLinhaOS& nova);
// One cell of a posted line typed in the grid: `campo` FK_PRODUTO (the
// product's price and kind come with it, and outside materials its
// description), DISCRIMINACAO, QTD, PRECO or GARANTIA_DIAS; numbers as typed
// here (ASCII digits, a decimal comma). Bad text is refused, nothing written.
TRecusaLinhaOS AlterarCelulaDaLinhaOS(TDados& d, int os, int item, const QString& campo, const QString& texto);
// A new line typed in the grid's last row: in "Cód." a product code (digits
// only), in the description column of the materials a free text.
TRecusaLinhaOS IncluirLinhaDigitadaOS(TDados& d, int os, const QString& aba, const QString& campo, const QString& texto);
// The products the description search lists for tab `aba`: a code when the
// text is all digits, else a part of the description; services on the
// services tab, the others elsewhere (materials take free text, no list).
struct TProdutoDaLinhaOS {
    int Codigo = 0;
    QString Descricao;
    Decimal Estoque, Preco;
};
// The letters kept of what is typed in the description column: upper-cased,
// spaces, letters, digits and ! # $ % & ( ) * + - . / : ; = ? [ ] { } @ only,
// at most 50.
QString LetrasDaBuscaOS(const QString& digitado);
QList<TProdutoDaLinhaOS> ProdutosParaLinhaOS(TDados& d, const QString& aba, const QString& texto);

// ---- totals and discounts
struct TTotaisOS {
    Decimal SubServicos, SubPecas, SubMateriais, DescServicos, DescPecas, DescMateriais, TotalServicos, TotalPecas,
        TotalMateriais, TotalGeral;
};
TTotaisOS LerTotaisOS(TDados& d, int os);
// The discount of one kind as a percentage (`percentual`) or a value; refused
// above its subtotal or below zero. Empty on success.
QString AplicarDescontoOS(TDados& d, int os, const QString& tipo, const Decimal& valor, bool percentual);

// ---- list
struct TFiltroListaOS {
    int Empresa = 0;
    QDate De, Ate;
    int Coluna = 5;        // 0 code, 2 serial, 5 customer, 6 description, 7 total
    QString Texto;
    QString Situacao;      // empty: all
    bool PorParte = false;
    // The list's order: a column of the list (0 code ... 7 total) and its direction.
    int Ordem = 0;
    bool Descendente = true;
};
std::unique_ptr<TConsulta> ConsultarListaOS(TDados& d, const TFiltroListaOS& f);
// The order after a click on the title of `coluna`: another column, or the
// same one while descending, sorts ascending; the same one ascending, descending.
void ClicarTituloListaOS(TFiltroListaOS& f, int coluna);
// Count and total of every order the filter lists (not only the rows read so far).
struct TResumoListaOS {
    int Quantidade = 0;
    Decimal Total;
};
TResumoListaOS ResumirListaOS(TDados& d, const TFiltroListaOS& f);
struct TContadoresOS {
    int Orcamentos = 0, Abertas = 0, Concluidas = 0, Faturadas = 0, Canceladas = 0;
};
TContadoresOS ContarOS(TDados& d, const TFiltroListaOS& f);
// The counter of the quotes shows when there is one in the period, or when
// the company's default order type starts as a quote.
bool MostrarCartaoOrcamentosOS(TDados& d, const TContadoresOS& c);
bool PesquisaPorParteOS(TDados& d);

// NFE_MASTER.SITUACAO of a note, trimmed (empty when it is gone).
QString SituacaoDaNFeOS(TDados& d, int nfe);

// The board's columns: the active statuses of the company's default type
// (quotes only when the type starts as one), by order; `Letra` the mirrored
// situation ('A' when blank).
struct TColunaQuadroOS {
    QString Descricao, Letra;
};
QList<TColunaQuadroOS> ColunasDoQuadroOS(TDados& d);

// ---- technicians' agenda
struct TFiltroAgendaOS {
    int Empresa = 0, Tecnico = 0;  // 0: every technician
    QDate De, Ate;
    bool SoNaoConcluidas = false;
};
std::unique_ptr<TConsulta> ConsultarAgendaOS(TDados& d, const TFiltroAgendaOS& f);
struct TTecnicoOS {
    int Codigo = 0;
    QString Nome;
};
QList<TTecnicoOS> TecnicosOS(TDados& d);
// The people marked as attendants, by their short name (the editor's list).
QList<TTecnicoOS> AtendentesOS(TDados& d);
