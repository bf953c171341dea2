/*
 * Keeps the card machines and the brands each one accepts. A save goes through Conferir first,
 * then writes the row and its brand set inside one GravarAtomico, so neither is kept without the
 * other. The typed texts are normalized only on their way to the database, and reading turns the
 * stored values back into what the form shows. The fixed list in BandeirasDeCartao decides which
 * brand codes are written or read, and in what order.
 */
#include "checkout/MaquinasCartao.h"

#include "core/data/Dados.h"
#include "core/data/Validacao.h"
#include "core/log/Log.h"
#include "platform/base/Decimal.h"
#include "platform/db/Consulta.h"

namespace {
const QString kFalta = QStringLiteral("Falta preencher");

// Trimming comes before the cut so that leading spaces don't use up the column's length; a text
// left empty is stored as null rather than as "".
QVariant TextoOuNulo(const QString& t, int tamanho) {
    const QString v = t.trimmed().toUpper().left(tamanho);
    return v.isEmpty() ? QVariant() : QVariant(v);
}

// The acquirer's CNPJ as stored: the typed marks dropped (it may have letters).
QString CnpjLimpo(const QString& t) {
    // For example "12.345.678/0001-95" becomes "12345678000195", which fits the 14 characters
    // GravarLinha keeps.
    QString r;
    for (const QChar c : t)
        if (c.isLetterOrNumber()) r += c.toUpper();
    return r;
}

// The fee as stored (NUMERIC(5,2)); nothing when it is not a percentage.
std::optional<Decimal> TaxaDigitada(const QString& texto) {
    const QString t = texto.trimmed();
    // A blank fee is accepted as zero, so nullopt is left to mean a refusal.
    if (t.isEmpty()) return Decimal();
    const std::optional<Decimal> v = Decimal::Ler(t);
    // The range is tested before rounding: 100.004 is refused even though it would round to
    // 100.00.
    if (!v || *v < Decimal() || *v > Decimal::DeInteiro(100)) return std::nullopt;
    return v->Arredondado(2);
}

// Returns the first refusal found, with the field it concerns, or an empty TRecusa when the
// machine can be saved. GravarLinha relies on this having passed.
TRecusa Conferir(const TMaquinaCartao& m) {
    if (m.Nome.trimmed().isEmpty()) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o Nome da maquina!"), QStringLiteral("NOME"));
    if (!TaxaDigitada(m.Taxa))
        return TRecusa::Aviso(QString::fromUtf8("Atenção"), QString::fromUtf8("A taxa deve ser um percentual de 0 a 100."),
                              QStringLiteral("TAXA"));
    const QString cnpj = CnpjLimpo(m.CnpjAdquirente);
    // The CNPJ is optional, and it is checked without its marks, in the same form that gets
    // stored.
    if (!cnpj.isEmpty() && !CnpjValido(cnpj))
        return TRecusa::Aviso(QString::fromUtf8("Atenção"), QString::fromUtf8("CNPJ do adquirente inválido."),
                              QStringLiteral("CNPJ_ADQUIRENTE"));
    return TRecusa();
}

// Both statements use the same parameter names, so one block of bindings serves the insert and the
// update; a new column has to be added to both texts. m.Codigo must already hold the final key.
void GravarLinha(TDados& d, const TMaquinaCartao& m, bool nova) {
    TConsulta q(d.Conexao, nova ? QStringLiteral("INSERT INTO CARTAO_MAQUINA (CODIGO, NOME, CNPJ_ADQUIRENTE, INSTITUICAO, MODELO, "
                                                 "NRO_SERIE, ID_TERMINAL, TAXA, ATIVO, OBS) VALUES (:CODIGO, :NOME, :CNPJ, :INST, "
                                                 ":MODELO, :SERIE, :TERMINAL, :TAXA, :ATIVO, :OBS)")
                                : QStringLiteral("UPDATE CARTAO_MAQUINA SET NOME = :NOME, CNPJ_ADQUIRENTE = :CNPJ, INSTITUICAO = :INST, "
                                                 "MODELO = :MODELO, NRO_SERIE = :SERIE, ID_TERMINAL = :TERMINAL, TAXA = :TAXA, "
                                                 "ATIVO = :ATIVO, OBS = :OBS WHERE CODIGO = :CODIGO"));
    q.Param(QStringLiteral("CODIGO")) = m.Codigo;
    q.Param(QStringLiteral("NOME")) = m.Nome.trimmed().toUpper().left(60);
    q.Param(QStringLiteral("CNPJ")) = TextoOuNulo(CnpjLimpo(m.CnpjAdquirente), 14);
    q.Param(QStringLiteral("INST")) = TextoOuNulo(m.Instituicao, 60);
    q.Param(QStringLiteral("MODELO")) = TextoOuNulo(m.Modelo, 40);
    q.Param(QStringLiteral("SERIE")) = TextoOuNulo(m.NroSerie, 40);
    q.Param(QStringLiteral("TERMINAL")) = TextoOuNulo(m.IdTerminal, 20);
    // Dereferenced without a test because Conferir has already refused any fee that gives nullopt;
    // calling this with an unchecked machine would be undefined behavior.
    q.Param(QStringLiteral("TAXA")).ComoDecimal(*TaxaDigitada(m.Taxa));
    q.Param(QStringLiteral("ATIVO")) = m.Ativo ? QStringLiteral("S") : QStringLiteral("N");
    q.Param(QStringLiteral("OBS")) = TextoOuNulo(m.Obs, 255);
    q.Executar();
}

// The machine's brands are always replaced as a whole set.
void GravarBandeiras(TDados& d, const TMaquinaCartao& m) {
    TConsulta apaga(d.Conexao, QStringLiteral("DELETE FROM CARTAO_MAQUINA_BANDEIRA WHERE FK_MAQUINA = :M"));
    apaga.Param(QStringLiteral("M")) = m.Codigo;
    apaga.Executar();
    TConsulta insere(d.Conexao, QStringLiteral("INSERT INTO CARTAO_MAQUINA_BANDEIRA (FK_MAQUINA, COD_BANDEIRA) VALUES (:M, :B)"));
    // Walking the fixed list instead of m.Bandeiras writes a repeated code once and leaves out
    // codes the list doesn't know. With "99", "01", "01" chosen, the rows inserted are 01 and 99.
    for (const TBandeiraCartao& b : BandeirasDeCartao()) {
        if (!m.Bandeiras.contains(QLatin1String(b.Codigo))) continue;
        insere.Param(QStringLiteral("M")) = m.Codigo;
        insere.Param(QStringLiteral("B")) = QLatin1String(b.Codigo);
        insere.Executar();
    }
}
}  // namespace

// Built on the first call and shared afterwards. The order here is the order of the codes
// BandeirasDaMaquina returns, and a code removed from it is no longer read, so the next save of a
// machine that had it drops its row.
const QList<TBandeiraCartao>& BandeirasDeCartao() {
    static const QList<TBandeiraCartao> b{{"Visa", "01"},      {"Mastercard", "02"},  {"Elo", "06"},    {"American Express", "03"},
                                          {"Hipercard", "07"}, {"Diners Club", "05"}, {"Sorocred", "04"}, {"Cabal", "09"},
                                          {"Alelo", "10"},     {"Banescard", "11"},   {"Outros", "99"}};
    return b;
}

void PrepararListaMaquinas(TConsulta& q, const TFiltroCadastro& f) {
    // The column descriptions follow the order of the SELECT.
    MontarLista(q, QStringLiteral("SELECT CODIGO, NOME, INSTITUICAO, ATIVO FROM CARTAO_MAQUINA"),
                {{"CODIGO", TColunaBusca::Numero}, {"NOME", TColunaBusca::Texto}, {"INSTITUICAO", TColunaBusca::Sem},
                 {"ATIVO", TColunaBusca::Sem}},
                f);
}

TMaquinaCartao LerMaquina(TDados& d, int codigo) {
    TMaquinaCartao m;
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, NOME, CNPJ_ADQUIRENTE, INSTITUICAO, MODELO, NRO_SERIE, ID_TERMINAL, TAXA, "
                                          "ATIVO, OBS FROM CARTAO_MAQUINA WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    // An unknown code gives back a default TMaquinaCartao and no error, so the caller has to tell
    // the two apart.
    if (q.Vazia()) return m;
    m.Codigo = q.Campo(0).ComoInteiro();
    m.Nome = q.Campo(1).ComoTexto().trimmed();
    m.CnpjAdquirente = q.Campo(2).ComoTexto().trimmed();
    m.Instituicao = q.Campo(3).ComoTexto().trimmed();
    m.Modelo = q.Campo(4).ComoTexto().trimmed();
    m.NroSerie = q.Campo(5).ComoTexto().trimmed();
    m.IdTerminal = q.Campo(6).ComoTexto().trimmed();
    // Shown with two decimals and a comma, so 2.5 reads "2,50"; a null fee stays blank instead of
    // showing as zero.
    m.Taxa = q.Campo(7).EhNulo() ? QString() : q.Campo(7).ComoDecimal().ComEscala(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(','));
    // Only an explicit "N" makes the machine inactive; a blank counts as active.
    m.Ativo = q.Campo(8).ComoTexto().trimmed() != QLatin1String("N");
    m.Obs = q.Campo(9).ComoTexto().trimmed();
    m.Bandeiras = BandeirasDaMaquina(d, codigo);
    return m;
}

QStringList BandeirasDaMaquina(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT COD_BANDEIRA FROM CARTAO_MAQUINA_BANDEIRA WHERE FK_MAQUINA = :M"));
    q.Param(QStringLiteral("M")) = codigo;
    q.Abrir();
    QStringList gravadas;
    for (; !q.Eof(); q.Proximo()) gravadas << q.Campo(0).ComoTexto().trimmed();
    QStringList r;
    // The stored codes are filtered through the fixed list, which gives a stable order whatever
    // order the rows arrive in: 99 then 01 comes back as 01, 99.
    for (const TBandeiraCartao& b : BandeirasDeCartao())
        if (gravadas.contains(QLatin1String(b.Codigo))) r << QLatin1String(b.Codigo);
    return r;
}

TRecusa GravarMaquina(TDados& d, TMaquinaCartao& m) {
    const TRecusa r = Conferir(m);
    if (!r.Vazia()) return r;
    const bool nova = m.Codigo <= 0;
    // The work is done on a copy so that m gets its new code only once the write has succeeded. If
    // it raises, m.Codigo is still 0 or below and another try inserts again instead of updating a
    // row that was never kept.
    TMaquinaCartao gravada = m;
    d.GravarAtomico(QStringLiteral("maquina de cartao"), [&] {
        // The number is taken before both writes because the brand rows refer to it through
        // FK_MAQUINA.
        if (nova) gravada.Codigo = d.Numerador(QStringLiteral("CARTAO_MAQUINA"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        GravarLinha(d, gravada, nova);
        GravarBandeiras(d, gravada);
    });
    m.Codigo = gravada.Codigo;
    // Reached only when the write didn't raise. The name and brands go in a single arg call, so a
    // "%3" typed in the name isn't mistaken for a placeholder.
    LogInfo(QStringLiteral("Cadastros"), QStringLiteral("maquina de cartao"),
            QStringLiteral("gravada %1 - %2 | bandeiras %3").arg(m.Codigo).arg(m.Nome.trimmed().toUpper(), m.Bandeiras.join(',')));
    return TRecusa();
}
