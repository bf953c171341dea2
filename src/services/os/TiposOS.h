#pragma once
// The order types the shop defines: the type itself (a new one gets the five
// statuses and seven transitions), its extra fields, statuses and
// transitions with their checks, the deletion that takes the type's rows
// with it, and the company's default type. Each write commits at once.
#include <QString>
#include <QList>
#include <QStringList>
#include <memory>

class TConsulta;
class TDados;

struct TTipoOS {
    int Codigo = 0;  // 0: a new type
    QString Descricao, Natureza = QStringLiteral("E");
    bool Ativo = true, MovimentaEstoque = true, FaturaNFe = true, FaturaNFSe = true, IniciaOrcamento = false;
    int ValidadeOrcamento = 30;
    // Captions of the order screen's sections; empty: the standard one.
    QString RotuloProblema, RotuloLaudo, RotuloObjeto;
    // The operation indicator of the type's NFS-e; empty: resolved from the
    // service's NBS.
    QString CIndOp;
};
// What an order of the type serves, in the order the window offers them:
// nothing, equipment, vehicle, property.
QStringList NaturezasDoTipoOS();
struct TCampoTipoOS {
    int Codigo = 0, Tipo = 0, Ordem = 0;
    QString Nome, Rotulo, TipoDado = QStringLiteral("C"), Lista;
    bool Obrigatorio = false, Ativo = true;
};
struct TStatusTipoOS {
    int Codigo = 0, Tipo = 0, Ordem = 0;
    QString Descricao, Espelho = QStringLiteral("A");
    bool Ativo = true;
};
// A reception checklist of a type and one of its questions.
struct TChecklistTipoOS {
    int Codigo = 0, Tipo = 0;
    QString Descricao;
    bool Ativo = true;
};
struct TItemChecklistTipoOS {
    int Codigo = 0, Checklist = 0, Ordem = 0;
    QString Descricao;
    bool Ativo = true;
};
struct TTransicaoTipoOS {
    int Codigo = 0, Tipo = 0, De = 0, Para = 0;
    bool ExigeSupervisor = false;
    QString CampoObrigatorio, EfeitoEstoque = QStringLiteral("N");
};

// Empty on success (the code is set on a new row), else the refusal.
QString GravarTipoOS(TDados& d, TTipoOS& t);
QString GravarCampoTipoOS(TDados& d, TCampoTipoOS& c);
QString GravarStatusTipoOS(TDados& d, TStatusTipoOS& s);
QString GravarTransicaoTipoOS(TDados& d, TTransicaoTipoOS& t);
QString ExcluirStatusTipoOS(TDados& d, int status);
QString GravarChecklistTipoOS(TDados& d, TChecklistTipoOS& c);
QString GravarItemChecklistTipoOS(TDados& d, TItemChecklistTipoOS& i);
// A checklist goes with its questions; neither goes while an order holds an
// answer to one of them (it is made inactive instead).
QString ExcluirChecklistTipoOS(TDados& d, int checklist);
QString ExcluirItemChecklistTipoOS(TDados& d, int item);
QString ExcluirTipoOS(TDados& d, int tipo);
QString DefinirTipoPadraoOS(TDados& d, int tipo);
// Empty when the type may be the company's default, else why not.
QString PodeSerPadraoOS(TDados& d, int tipo);

// "numero de serie" → "NUMERO_DE_SERIE".
QString NomeDoCampoOS(const QString& nome);
// A coded column typed as its text or its letter, case-insensitive; empty
// stays empty; anything else gives `oErro` (label + " inválido. Opções: " …).
QString LetraDigitadaOS(const QString& digitado, const QStringList& letras, const QStringList& textos, const QString& rotulo,
                        QString& oErro);
// "S" or "N" typed as "Sim"/"Não" or the letter (label "Valor").
QString SimNaoDigitadoOS(const QString& digitado, QString& oErro);
// A coded column of the type editor's grids: its letters, the text shown for
// each, and the label of its refusal.
struct TLetrasOS {
    QStringList Letras, Textos;
    QString Rotulo;
};
TLetrasOS LetrasSimNaoOS();
TLetrasOS LetrasTipoDadoOS();
TLetrasOS LetrasEspelhoOS();
TLetrasOS LetrasEfeitoEstoqueOS();
QString LetraDigitadaOS(const QString& digitado, const TLetrasOS& letras, QString& oErro);
// The text of a stored letter; a letter the column does not know shows as stored.
QString TextoDaLetraOS(const TLetrasOS& letras, const QString& letra);
// An order typed in a grid: empty is 0; anything but ASCII digits, or a
// number too big for the column, is -1 (which the saves refuse).
int OrdemDigitadaOS(const QString& digitado);
// The cIndOp choices of a type: the automatic one (empty code), then the
// operation indicators as code + " - " + text.
struct TOpcaoCIndOp {
    QString Codigo, Texto;
};
QList<TOpcaoCIndOp> OpcoesCIndOpDoTipo();

// ---- reads of the type editor
std::unique_ptr<TConsulta> ListarTiposOS(TDados& d);
std::unique_ptr<TConsulta> ListarStatusTipoOS(TDados& d, int tipo);
std::unique_ptr<TConsulta> ListarTransicoesTipoOS(TDados& d, int tipo);
std::unique_ptr<TConsulta> ListarCamposTipoOS(TDados& d, int tipo);
std::unique_ptr<TConsulta> ListarChecklistsTipoOS(TDados& d, int tipo);
std::unique_ptr<TConsulta> ListarItensChecklistTipoOS(TDados& d, int checklist);
TTipoOS LerTipoOS(TDados& d, int tipo);
int TipoPadraoDaEmpresaOS(TDados& d);
