#pragma once
// The terminals panel's rules: what every copy of the program on the shop's
// computers is doing (connection, version, cash register, clock, certificate),
// which NFC-e series each computer really numbers, the state of each local
// copy, and the work cash registers did without the server waiting for a
// decision. The pages only read; resolving a pending item writes one row in
// its own transaction, and the first manager to resolve it wins.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class TConexao;

constexpr uint32_t CorCinzaPainel = 0x6C757D, CorVerdePainel = 0x198754, CorVermelhoPainel = 0xDC3545,
                   CorAmbarPainel = 0xB98900;

// "%d s", "%d min" or "%d h %.2d min" of the absolute value.
QString DuracaoCurta(qint64 segundos);
// The short form below a day, then "1 dia" and "%d dias".
QString DuracaoLonga(qint64 segundos);
// "certo" within 59 s, else "atrasado "/"adiantado " + "%d h" from an hour on or the short form.
QString TextoDoRelogio(qint64 diferencaS);
// "%d KB" below 1 MiB, else "%.1f MB" (decimal comma).
QString TextoDeTamanhoCopia(qint64 bytes);
// Thousands separated by dots.
QString ComMilhar(qint64 n);

// One cell as drawn: its text, colour (0: the grid's own) and whether it is a tag.
struct TCelulaPainel {
    QString Texto;
    uint32_t Cor = 0;
    bool Etiqueta = false;
};
using TLinhaPainel = QHash<QString, TCelulaPainel>;

struct TPaginaPainel {
    QList<TLinhaPainel> Linhas;
    QString Resumo;
    bool ResumoVermelho = false;
    bool Ausente = false;   // the tables of the page do not exist in this database
};

struct TPaginaComputadores : TPaginaPainel {
    int Conectados = 0;
    int SemContato = 0;
    int QuedasHoje = 0;
};

class TPainelTerminais {
public:
    explicit TPainelTerminais(TConexao& conexao) : m_conexao(conexao) {}

    // Each read raises on a database error; the screen shows it on the page.
    TPaginaComputadores LerComputadores();
    TPaginaPainel LerSeries();
    // Company and series used by two or more computers (the amber card).
    int SeriesDivididas();
    TPaginaPainel LerCopias();
    TPaginaPainel LerPendencias();

    // F9: an "AVISO" row marked as seen. False with `aviso` filled when it was
    // not (not a warning, or another computer marked it first).
    bool Ciente(int codigo, int usuario, QString& aviso);
    // F7 ('F', apply the till's write) or F8 ('D', discard it): true when this
    // computer resolved it; false when another computer resolved it first.
    bool Resolver(int codigo, QChar resolucao, int usuario, const QString& computador);

private:
    TConexao& m_conexao;
    bool TabelaExiste(const QString& tabela);
};
