/*
 * Creates, edits, lists and counts service orders, kept in OS_MASTER with their lines in
 * OS_DETALHE. An edit first checks its input and the stored row and returns a refusal text; an
 * empty result means the change was written, while NovaOS throws on failure. Writes run inside
 * EmUmaGravacao, and those that touch the header, a line or a discount end with RecalcularTotais
 * in the same write, so the stored totals follow the lines. The ways of adding a line meet in
 * IncluirLinhaOS, and the cell and grade edits in AlterarLinhaOS, so the rules for lines sit in
 * those two. The list and its summary build their conditions from one filter, so both cover the
 * same orders.
 */
#include "services/os/EdicaoOS.h"

#include "catalog/SerieProduto.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "pos/RegrasPagamento.h"
#include "services/OSController.h"
#include "services/os/BancoOS.h"

using namespace BancoOS;

namespace {
const Decimal kQtdMaxima(999999, 0);
// The second argument is the number of decimals, so this limit is 99,999,999.99.
const Decimal kPrecoMaximo(9999999999LL, 2);

// Subtotals, discounts kept within them, and totals, all from the lines, in
// the caller's write.
void RecalcularTotais(TDados& d, int os) {
    // The three updates must keep this order. Expressions in a SET read the row as it was before
    // the statement, so the discounts can be held to the new subtotals only after these are
    // stored, and the totals only after the discounts. SUBTOTAL adds every line, the other three
    // split it by TIPO.
    Executar(d,
             QStringLiteral(
                 "update OS_MASTER M set "
                 "SUBTOTAL = (select coalesce(sum(TOTAL), 0) from OS_DETALHE where FK_OS_MASTER = M.CODIGO), "
                 "SUBTOTAL_SERVICOS = (select coalesce(sum(TOTAL), 0) from OS_DETALHE where FK_OS_MASTER = M.CODIGO and TIPO = 'S'), "
                 "SUBTOTAL_PECAS = (select coalesce(sum(TOTAL), 0) from OS_DETALHE where FK_OS_MASTER = M.CODIGO and TIPO = 'P'), "
                 "SUBTOTAL_MATERIAIS = (select coalesce(sum(TOTAL), 0) from OS_DETALHE where FK_OS_MASTER = M.CODIGO and TIPO = 'M') "
                 "where CODIGO = :OS"),
             {{"OS", os}});
    // A discount never passes its subtotal: removing lines lowers it with them.
    Executar(d,
             QStringLiteral("update OS_MASTER set "
                            "VL_DESC_SERVICOS = minvalue(coalesce(VL_DESC_SERVICOS, 0), SUBTOTAL_SERVICOS), "
                            "VL_DESC_PECAS = minvalue(coalesce(VL_DESC_PECAS, 0), SUBTOTAL_PECAS), "
                            "VL_DESC_MATERIAIS = minvalue(coalesce(VL_DESC_MATERIAIS, 0), SUBTOTAL_MATERIAIS) where CODIGO = :OS"),
             {{"OS", os}});
    // TOTAL_GERAL spells out the subtractions instead of adding the three totals set beside it,
    // since those would still show their old values here. Example: services fall from 100.00 to
    // 20.00 with a discount of 30.00; the step before lowers the discount to 20.00 and
    // TOTAL_SERVICOS becomes 0.00, never negative.
    Executar(d,
             QStringLiteral("update OS_MASTER set TOTAL_SERVICOS = SUBTOTAL_SERVICOS - VL_DESC_SERVICOS, TOTAL_PRODUTOS = "
                            "SUBTOTAL_PECAS - VL_DESC_PECAS, TOTAL_MATERIAIS = SUBTOTAL_MATERIAIS - VL_DESC_MATERIAIS, "
                            "TOTAL_GERAL = SUBTOTAL_SERVICOS - VL_DESC_SERVICOS + SUBTOTAL_PECAS - VL_DESC_PECAS + "
                            "SUBTOTAL_MATERIAIS - VL_DESC_MATERIAIS where CODIGO = :OS"),
             {{"OS", os}});
}

// The stored situation letter, with null and empty both read as open. Callers get a letter they
// can compare and need no case of their own for orders without one.
QString SituacaoDe(TDados& d, int os) {
    const QString s = TextoDe(Valor(d, QStringLiteral("select coalesce(SITUACAO, 'A') from OS_MASTER where CODIGO = :OS"),
                                    {{"OS", os}}, QString()));
    return s.isEmpty() ? SituacaoOS::Aberta : s;
}

// Runs `gravar` as one write of the shared transaction; the failure's text
// (never the engine's words for a lock) comes back, empty on success.
QString EmUmaGravacao(TDados& d, const std::function<void()>& gravar) {
    // The commit sits inside the try, so a failure at commit time is undone and reported just like
    // one in the middle of `gravar`. `gravar` has to signal trouble by throwing: whatever it
    // returns without an exception is committed.
    d.Transacao.Iniciar();
    try {
        gravar();
        d.Transacao.Commit();
        return {};
    } catch (const std::exception& e) {
        DesfazerNivel(d.Transacao);
        return MensagemDaExcecao(e);
    }
}
}  // namespace

// Tells why an order takes no new lines, or nothing when it does. Only the invoiced, concluded and
// cancelled letters refuse; open orders, quotes and any other letter pass. IncluirLinhaOS and
// AplicarDescontoOS both ask here, so a letter added to these tests blocks discounts as well as
// lines.
QString RecusaDeNovaLinhaOS(const QString& sit) {
    if (sit == SituacaoOS::Faturada)
        return QString::fromUtf8("Esta O.S já está FATURADA e não recebe mais itens: o estoque das peças já foi baixado e o "
                                 "faturamento já foi encerrado.\r\n\r\nLance os itens novos em uma nova O.S.");
    if (sit == SituacaoOS::Concluida)
        return QString::fromUtf8("Esta O.S já está CONCLUÍDA e o estoque das peças já foi baixado.\r\n\r\nPara incluir itens, "
                                 "reabra a O.S pelo botão F3 · Alterar da lista de O.S: a reabertura estorna o estoque e a nova "
                                 "conclusão baixa tudo de novo, item novo incluído.");
    if (sit == SituacaoOS::Cancelada)
        return QString::fromUtf8("Esta O.S está CANCELADA e não aceita mais alteração de itens.");
    return {};
}

// ---------------------------------------------------------------- header

int NovaOS(TDados& d) {
    // Number, type and first situation are read before the write begins, so the write itself holds
    // only the insert and its event.
    const int numero = TOSController::ProximoNumeroOS(d);
    const int tipo = TOSController::TipoOSPadraoDaEmpresa(d);
    const QString sit = TOSController::EspelhoInicialDoTipo(d, tipo);
    // The clock is read once: the issue date, the start date and the start hour come from the same
    // instant and cannot fall on two sides of midnight.
    const QDateTime agora = Relogio::Agora();
    const QString erro = EmUmaGravacao(d, [&] {
        // The company without a default type gives a null type, and an empty first situation
        // becomes open. The amounts and the attendant start at 0, so later arithmetic on the row
        // meets no null.
        Executar(d,
                 QStringLiteral("insert into OS_MASTER (CODIGO, DATA_EMISSAO, FK_OS_TIPO, SITUACAO, SUBTOTAL, SUBTOTAL_PECAS, "
                                "SUBTOTAL_SERVICOS, SUBTOTAL_MATERIAIS, DESC_PERC_PECAS, DESC_PERC_SERVICOS, DESC_PERC_MATERIAIS, "
                                "VL_DESC_PECAS, VL_DESC_SERVICOS, VL_DESC_MATERIAIS, TOTAL_PRODUTOS, TOTAL_SERVICOS, "
                                "TOTAL_MATERIAIS, TOTAL_GERAL, FK_ATENDENDE, DATA_INICIO, HORA_INICIO, FK_EMPRESA, FK_USUARIO) "
                                "values (:C, :D, :T, :S, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :D2, :H, :E, :U)"),
                 {{"C", numero},
                  {"D", agora.date()},
                  {"T", tipo > 0 ? QVariant(tipo) : QVariant()},
                  {"S", sit.isEmpty() ? SituacaoOS::Aberta : sit},
                  {"D2", agora.date()},
                  {"H", agora.time()},
                  {"E", d.idEmpresa},
                  {"U", d.idUsuario}});
        // The creation event belongs to the same write, so an exception while recording it undoes
        // the order too.
        TOSController::GravarEvento(d, numero, QStringLiteral("CRIACAO"), QStringLiteral("OS criada"));
    });
    // The function returns a number and has no room for a refusal text, so here a failure is
    // thrown, unlike in the other edits of this unit.
    if (!erro.isEmpty()) throw Excecao(QStringLiteral("Falha ao criar a OS: ") + erro);
    return numero;
}

// Reads the header by column position: the numbers passed to Campo follow the select list, so a
// column added in the middle shifts all those after it. Links and the year come as 0 when null,
// while dates, hours and km keep "not given" apart from a value.
TCabecalhoOS LerCabecalhoOS(TDados& d, int os) {
    TCabecalhoOS c;
    TConsulta q = Ler(d,
                      QStringLiteral("select CODIGO, coalesce(FK_CLIENTE, 0), coalesce(FK_OS_TIPO, 0), NOME, DESCRICAO, NUMERO_SERIE, "
                                     "OBSERVACOES, coalesce(SITUACAO, 'A'), DATA_EMISSAO, coalesce(FK_TECNICO_AGENDA, 0), DATA_AGENDADA, "
                                     "HORA_AGENDADA, coalesce(FK_ATENDENDE, 0), MARCA, MODELO, coalesce(ANO, 0), KM, PLACA, PROBLEMA, "
                                     "LAUDO, DOCUMENTO, FONE1, DATA_INICIO, HORA_INICIO, PREVISAO_ENTREGA, DATA_TERMINO, HORA_TERMINO "
                                     "from OS_MASTER where CODIGO = :OS"),
                      {{"OS", os}});
    // A missing order comes back as a header with its initial values; GravarCabecalhoOS recognises
    // it by a Codigo that is not above zero.
    if (q.Vazia()) return c;
    c.Codigo = q.Campo(0).ComoInteiro();
    c.Cliente = q.Campo(1).ComoInteiro();
    c.Tipo = q.Campo(2).ComoInteiro();
    c.Nome = q.Campo(3).ComoTexto().trimmed();
    c.Descricao = q.Campo(4).ComoTexto().trimmed();
    c.NumeroSerie = q.Campo(5).ComoTexto().trimmed();
    // The long texts are not trimmed, here or when saved, so the user's own line breaks and
    // indents survive an edit.
    c.Observacao = q.Campo(6).ComoTexto();
    c.Situacao = q.Campo(7).ComoTexto().trimmed();
    c.Emissao = q.Campo(8).Valor().toDate();
    c.TecnicoAgenda = q.Campo(9).ComoInteiro();
    c.DataAgendada = q.Campo(10).ComoData();
    // Only the first eight characters are parsed, because the text of a time can carry a fraction
    // of a second: 14:05:09.0000 is read as 14:05:09. A null leaves the hour invalid, which means
    // not scheduled.
    if (!q.Campo(11).EhNulo()) c.HoraAgendada = QTime::fromString(q.Campo(11).ComoTexto().left(8), QStringLiteral("HH:mm:ss"));
    c.Atendente = q.Campo(12).ComoInteiro();
    c.Marca = q.Campo(13).ComoTexto().trimmed();
    c.Modelo = q.Campo(14).ComoTexto().trimmed();
    c.Ano = q.Campo(15).ComoInteiro();
    // Null km stays empty instead of becoming 0, so an odometer not recorded differs from one that
    // reads zero.
    if (!q.Campo(16).EhNulo()) c.Km = q.Campo(16).ComoDecimal();
    c.Placa = q.Campo(17).ComoTexto().trimmed();
    c.Problema = q.Campo(18).ComoTexto();
    c.Laudo = q.Campo(19).ComoTexto();
    c.Documento = q.Campo(20).ComoTexto().trimmed();
    c.Fone = q.Campo(21).ComoTexto().trimmed();
    const auto hora = [&](int i) {
        return q.Campo(i).EhNulo() ? QTime() : QTime::fromString(q.Campo(i).ComoTexto().left(8), QStringLiteral("HH:mm:ss"));
    };
    c.DataInicio = q.Campo(22).ComoData();
    c.HoraInicio = hora(23);
    c.Previsao = q.Campo(24).ComoData();
    c.DataTermino = q.Campo(25).ComoData();
    c.HoraTermino = hora(26);
    return c;
}

namespace {
// Drops everything but ASCII digits, so 23/07 and 2307 are the same input to the two schedule
// readers. Digits of other scripts are dropped too.
QString SoDigitosOS(const QString& t) {
    QString r;
    for (const QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}
}  // namespace

// Reads a date typed in short form, filling what is left out from `hoje`. Nothing typed is a valid
// answer: it returns true with a null date, which clears the schedule. On a refusal oData stays
// null and oErro holds the message; on success oErro is not touched.
bool LerDataAgendaOS(const QString& texto, const QDate& hoje, QDate& oData, QString& oErro) {
    const QString d = SoDigitosOS(texto);
    oData = QDate();
    if (d.isEmpty()) return true;
    int dia = hoje.day(), mes = hoje.month(), ano = hoje.year();
    // The number of digits decides which parts were typed. One or two digits are a day of the
    // current month: with today in March 2025, 15 gives 15/03/2025.
    if (d.size() <= 2) {
        dia = d.toInt();
    } else if (d.size() <= 4) {
        // The month is always the last two digits, so the day may have one or two: 507 is 5 July
        // and 2307 is 23 July, both in the current year.
        dia = d.left(d.size() - 2).toInt();
        mes = d.right(2).toInt();
    } else if (d.size() <= 6) {
        // Day, month and a two-digit year, read from the right and always placed in the 2000s:
        // 50324 becomes 05/03/2024.
        dia = d.left(d.size() - 4).toInt();
        mes = d.mid(d.size() - 4, 2).toInt();
        ano = 2000 + d.right(2).toInt();
    } else {
        // The long form is read from the left and needs two digits for day and month. Seven digits
        // leave a three-digit year, as 2307202 gives year 202, which the range test below refuses.
        dia = d.left(2).toInt();
        mes = d.mid(2, 2).toInt();
        ano = d.mid(4, 4).toInt();
    }
    // QDate itself refuses days the month does not have, such as 31/02, so no table of month
    // lengths is needed here.
    const QDate data(ano, mes, dia);
    if (!data.isValid() || ano < 1900 || ano > 2999) {
        oErro = QString::fromUtf8("Data inválida. Digite só os números (ex.: 2307 = 23/07 deste ano).");
        return false;
    }
    oData = data;
    return true;
}

// Same contract as LerDataAgendaOS: nothing typed returns true with a null hour, and a refusal
// leaves the hour null.
bool LerHoraAgendaOS(const QString& texto, QTime& oHora, QString& oErro) {
    const QString d = SoDigitosOS(texto);
    oHora = QTime();
    if (d.isEmpty()) return true;
    // Up to two digits are a whole hour; with more, the last two are the minutes. So 8 is 08:00,
    // 18 is 18:00, 830 is 08:30 and 1745 is 17:45. Five digits or more are refused by the size
    // test below.
    const int hora = d.size() > 2 ? d.left(d.size() - 2).toInt() : d.toInt();
    const int minuto = d.size() > 2 ? d.right(2).toInt() : 0;
    if (d.size() > 4 || hora > 23 || minuto > 59) {
        oErro = QString::fromUtf8("Hora inválida. Digite só os números (ex.: 830 = 08:30).");
        return false;
    }
    oHora = QTime(hora, minuto);
    return true;
}

// Looks up any PESSOA, not only customers. GravarCabecalhoOS uses an empty answer as its test for
// "does not exist", for the customer and for the schedule's technician alike, so a person without
// RAZAO counts as not found.
QString NomeDoClienteOS(TDados& d, int cliente) {
    if (cliente <= 0) return {};
    return TextoDe(Valor(d, QStringLiteral("select RAZAO from PESSOA where CODIGO = :C"), {{"C", cliente}}, QString()));
}

namespace {
// Compares with the ASCII range because QChar::isDigit also accepts the digits of other scripts.
// An empty text passes, so callers check the length themselves.
bool SoDigitosAscii(const QString& t) {
    for (const QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}
// The mask's blanks and separators alone count as nothing typed.
bool SoMascara(const QString& t, QChar separador) {
    // An empty text passes as well, so an untouched field counts as blank with or without its
    // mask.
    for (const QChar ch : t)
        if (ch != separador && ch != QLatin1Char(' ') && ch != QLatin1Char('_')) return false;
    return true;
}
}  // namespace

// Strict reader for masked fields: two digits, two digits and four digits, with no short forms, so
// 05/03/2024 passes and 5/3/2024 does not. A blank mask returns true with a null date. `campo`
// only names the field in the message.
bool LerDataDaTelaOS(const QString& texto, const QString& campo, QDate& oData, QString& oErro) {
    oData = {};
    if (SoMascara(texto, QLatin1Char('/'))) return true;
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    // The sizes are tested before the parts are turned into numbers, so the conversions below
    // never meet an empty or overlong part.
    const bool formato = partes.size() == 3 && partes[0].size() == 2 && partes[1].size() == 2 && partes[2].size() == 4 &&
                         SoDigitosAscii(partes.join(QString()));
    if (formato) oData = QDate(partes[2].toInt(), partes[1].toInt(), partes[0].toInt());
    // A date can have the right shape and still not exist: 31/02/2024 passes the format and fails
    // isValid. The years accepted are those of DataNaFaixa, so a date taken here is not refused
    // for its year when the header is saved.
    if (!formato || !oData.isValid() || oData.year() < 1900 || oData.year() > 2100) {
        oData = {};
        oErro = QString::fromUtf8("Data inválida em %1 (dd/mm/aaaa).").arg(campo);
        return false;
    }
    return true;
}

// The hour counterpart of LerDataDaTelaOS, with the same answers for a blank mask and for a
// refusal. The shape alone is not enough: 24:00 has it, but QTime finds it invalid.
bool LerHoraDaTelaOS(const QString& texto, const QString& campo, QTime& oHora, QString& oErro) {
    oHora = {};
    if (SoMascara(texto, QLatin1Char(':'))) return true;
    const QStringList partes = texto.trimmed().split(QLatin1Char(':'));
    const bool formato = partes.size() == 2 && partes[0].size() == 2 && partes[1].size() == 2 && SoDigitosAscii(partes.join(QString()));
    if (formato) oHora = QTime(partes[0].toInt(), partes[1].toInt());
    if (!formato || !oHora.isValid()) {
        oHora = {};
        oErro = QString::fromUtf8("Hora inválida em %1 (hh:mm).").arg(campo);
        return false;
    }
    return true;
}

// The first number that is not blank wins, mobiles before landlines, so the order of the arguments
// is the order of preference.
QString FoneDoClienteOS(const QString& celular1, const QString& celular2, const QString& fone1, const QString& fone2) {
    for (const QString& f : {celular1, celular2, fone1, fone2})
        if (!f.trimmed().isEmpty()) return f.trimmed();
    return {};
}

namespace {
// ClienteDaLinha reads these columns by position, so the two change together. The text ends at
// "where " and each caller adds its own condition.
const char* const kSelectClienteOS = "select codigo, cnpj, razao, celular1, celular2, fone1, fone2, ie from pessoa where ";

TClienteDaOS ClienteDaLinha(TConsulta& q) {
    TClienteDaOS c;
    c.Codigo = q.Campo(0).ComoInteiro();
    c.Cnpj = q.Campo(1).ComoTexto().trimmed();
    c.Razao = q.Campo(2).ComoTexto().trimmed();
    c.Fone = FoneDoClienteOS(q.Campo(3).ComoTexto(), q.Campo(4).ComoTexto(), q.Campo(5).ComoTexto(), q.Campo(6).ComoTexto());
    c.Ie = q.Campo(7).ComoTexto().trimmed();
    return c;
}
}  // namespace

// Searches by the start of the tax number and by the name, anywhere in it when the company has
// that option on. Blank text returns nothing instead of the whole table. The typed text is
// upper-cased but the columns are compared as stored.
QList<TClienteDaOS> ClientesParaOS(TDados& d, const QString& texto) {
    QList<TClienteDaOS> r;
    const QString t = texto.trimmed().toUpper();
    if (t.isEmpty()) return r;
    // Typed text goes in as parameters: its % and _ only widen the search.
    TConsulta q = Ler(d, QLatin1String(kSelectClienteOS) + QStringLiteral("cli='S' and ((razao like :razao) or (cnpj like :cnpj)) ORDER BY razao"),
                      {{"razao", (PesquisaPorParteOS(d) ? QStringLiteral("%") : QString()) + t + QStringLiteral("%")},
                       {"cnpj", t.left(14) + QStringLiteral("%")}});
    // The query has no limit of its own; the loop stops at 50 rows.
    for (; !q.Eof() && r.size() < 50; q.Proximo()) r << ClienteDaLinha(q);
    return r;
}

// Reads by code alone, without the customer mark ClientesParaOS asks for, so a person already on
// an order still loads after losing that mark.
TClienteDaOS ClienteDaOS(TDados& d, int cliente) {
    if (cliente <= 0) return {};
    TConsulta q = Ler(d, QLatin1String(kSelectClienteOS) + QStringLiteral("codigo = :C"),
                      {{"C", cliente}});
    return q.Vazia() ? TClienteDaOS{} : ClienteDaLinha(q);
}

// Builds a warning about the customer's other orders still under warranty, or nothing when there
// are none. The order being edited is left out, so it does not warn about itself. A warranty that
// ends on `hoje` still counts, and at most three orders are named, those with the latest end
// first.
QString AvisoDeGarantiaOS(TDados& d, int cliente, int os, const QDate& hoje) {
    if (cliente <= 0) return {};
    TConsulta q = Ler(d,
                      QStringLiteral("select first 3 M.CODIGO, M.GARANTIA_FIM, M.DESCRICAO from OS_MASTER M where M.FK_CLIENTE = :CLI "
                                     "and M.CODIGO <> :OS and M.GARANTIA_FIM >= :HOJE and M.SITUACAO in ('F', 'I') order by "
                                     "M.GARANTIA_FIM desc"),
                      {{"CLI", cliente}, {"OS", os}, {"HOJE", hoje}});
    QString linhas;
    for (; !q.Eof(); q.Proximo()) {
        linhas += QStringLiteral("\r\nOS ") + QString::number(q.Campo(0).ComoInteiro()) + QString::fromUtf8(" - garantia até ") +
                  q.Campo(1).ComoData().toString(QStringLiteral("dd/MM/yyyy"));
        const QString descricao = q.Campo(2).ComoTexto().trimmed();
        // Only the first 40 characters of the description go in, which keeps each order on a short
        // line of the message.
        if (!descricao.isEmpty()) linhas += QStringLiteral(" (") + descricao.left(40) + QStringLiteral(")");
    }
    if (linhas.isEmpty()) return {};
    return QString::fromUtf8("Este cliente tem serviço EM GARANTIA:") + linhas + QStringLiteral("\r\nVerifique antes de cobrar um retrabalho.");
}

namespace {
// Lower case fails and an empty text passes. A plate therefore has to arrive already in capitals
// and without hyphen, the form LerObjetoDigitadoOS gives it.
bool SoAsciiAlfanumerico(const QString& t) {
    for (const QChar ch : t)
        if (!((ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))) return false;
    return true;
}
const Decimal kKmMaximo(9999999, 0);
// Room for a long report; past it the text is surely pasted by mistake.
constexpr int kMemoMaximo = 32000;
}  // namespace

// Checks the three typed texts and fills `c` only when all are good, so a refusal leaves the
// header as it was. Each may be blank: the year becomes 0, km becomes empty and the plate an empty
// text.
bool LerObjetoDigitadoOS(const QString& ano, const QString& km, const QString& placa, TCabecalhoOS& c, QString& oErro) {
    const QString a = ano.trimmed();
    // The year needs exactly four ASCII digits; the loop can only turn `ok` off, so a size that
    // already failed is not rescued by good digits.
    bool ok = !a.isEmpty() && a.size() == 4;
    for (const QChar ch : a)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) ok = false;
    const int valorAno = ok ? a.toInt() : 0;
    if (!a.isEmpty() && (!ok || valorAno < 1900 || valorAno > 2100)) {
        oErro = QString::fromUtf8("Ano inválido: digite os quatro números do ano (ex.: 2019).");
        return false;
    }
    const QString k = km.trimmed();
    const std::optional<Decimal> valorKm = k.isEmpty() ? std::nullopt : Decimal::LerDigitado(k);
    // The optional is tested before it is read, so text that is no number is refused without being
    // dereferenced. Both ends are allowed: 0 and 9,999,999.
    if (!k.isEmpty() && (!valorKm || *valorKm < Decimal() || *valorKm > kKmMaximo)) {
        oErro = QString::fromUtf8("KM inválido: digite só os números da quilometragem (ex.: 45200), até 9.999.999.");
        return false;
    }
    QString p = placa.trimmed().toUpper();
    // Hyphens and blanks go before the size is measured, so abc-1234 has seven characters and is
    // kept as ABC1234.
    p.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    if (p.size() > 7 || !SoAsciiAlfanumerico(p)) {
        oErro = QString::fromUtf8("Placa inválida: até 7 letras e números, sem acento (ex.: ABC1D23).");
        return false;
    }
    c.Ano = valorAno;
    c.Km = valorKm ? std::optional<Decimal>(valorKm->Arredondado(2)) : std::nullopt;
    c.Placa = p;
    return true;
}

namespace {
// The sizes of the header's text columns.
QString RecusaDeTamanho(const TCabecalhoOS& c) {
    // The entries refer to the strings of `c` instead of copying them, so the table must not
    // outlive this call. Sizes are measured on the trimmed text, and the first field over its
    // limit is the one named in the message.
    const struct {
        const QString& texto;
        int maximo;
        const char* campo;
    } campos[] = {{c.Nome, 50, "O nome do cliente"},  {c.Descricao, 60, "A descrição"},
                  {c.Marca, 30, "A marca"},           {c.Modelo, 30, "O modelo"},
                  {c.NumeroSerie, 30, "O número de série"}, {c.Placa, 7, "A placa"},
                  {c.Problema, kMemoMaximo, "O problema"},  {c.Laudo, kMemoMaximo, "O laudo"},
                  {c.Observacao, kMemoMaximo, "A observação"}, {c.Documento, 20, "O documento"},
                  {c.Fone, 14, "O fone"}};
    for (const auto& f : campos)
        if (f.texto.trimmed().size() > f.maximo)
            return QString::fromUtf8(f.campo) + QStringLiteral(" passa de %1 caracteres.").arg(f.maximo);
    return {};
}

// An empty QVariant is bound as null, so an unset date clears its column.
QVariant DataOuNula(const QDate& data) { return data.isValid() ? QVariant(data) : QVariant(); }

// An unset date is in range; whether a date is required is for the callers to decide.
bool DataNaFaixa(const QDate& data) { return !data.isValid() || (data.year() >= 1900 && data.year() <= 2100); }

// Dates out of range, an end without its start or before it.
QString RecusaDasDatas(const TCabecalhoOS& c) {
    if (!DataNaFaixa(c.DataInicio)) return QString::fromUtf8("Data de início inválida.");
    if (!DataNaFaixa(c.Previsao)) return QString::fromUtf8("Data de previsão inválida.");
    if (!DataNaFaixa(c.DataTermino)) return QString::fromUtf8("Data de término inválida.");
    // An hour alone says nothing about the day, so the end hour needs its date; a date without an
    // hour is accepted.
    if (c.HoraTermino.isValid() && !c.DataTermino.isValid()) return QString::fromUtf8("Informe a data do término.");
    if (c.DataTermino.isValid() && c.DataInicio.isValid()) {
        // A missing hour is filled so as to favour the user: midnight for the start, 23:59:59 for
        // the end. With a start on 10/05 at 14:00, an end on 10/05 without hour passes, and one on
        // 10/05 at 13:00 is refused. When either date is missing there is nothing to compare.
        const QDateTime inicio(c.DataInicio, c.HoraInicio.isValid() ? c.HoraInicio : QTime(0, 0));
        const QDateTime fim(c.DataTermino, c.HoraTermino.isValid() ? c.HoraTermino : QTime(23, 59, 59));
        if (fim < inicio) return QString::fromUtf8("O término não pode ser antes do início.");
    }
    return {};
}

bool EhAtendente(TDados& d, int pessoa) {
    // Tests the same mark that AtendentesOS lists by, so a choice made from that list passes here.
    return InteiroDe(Valor(d, QStringLiteral("select count(*) from PESSOA where CODIGO = :P and ATENDENTE = 'S'"), {{"P", pessoa}},
                           0)) > 0;
}
}  // namespace

// Saves the whole editable header at once and returns the reason when refused. All its columns are
// rewritten, so a caller should start from what LerCabecalhoOS read: a field left unset is
// cleared. Type, situation and issue date in `c` are ignored. The checks that need no database
// come first.
QString GravarCabecalhoOS(TDados& d, const TCabecalhoOS& c) {
    if (const QString r = RecusaDeTamanho(c); !r.isEmpty()) return r;
    if (c.Ano != 0 && (c.Ano < 1900 || c.Ano > 2100)) return QString::fromUtf8("Ano inválido.");
    if (c.Km && (*c.Km < Decimal() || *c.Km > kKmMaximo)) return QString::fromUtf8("KM inválido.");
    if (!SoAsciiAlfanumerico(c.Placa.trimmed())) return QString::fromUtf8("Placa inválida.");
    if (const QString r = RecusaDasDatas(c); !r.isEmpty()) return r;
    // The stored header is the reference for the rules on change below: a start already given, the
    // attendant kept and the customer replaced.
    const TCabecalhoOS antes = LerCabecalhoOS(d, c.Codigo);
    if (antes.Codigo <= 0) return QStringLiteral("OS nao encontrada.");
    // Every order the editor opens starts with its start; it is never blanked.
    if ((antes.DataInicio.isValid() && !c.DataInicio.isValid()) || (antes.HoraInicio.isValid() && !c.HoraInicio.isValid()))
        return QString::fromUtf8("Informe a data e a hora de início.");
    if (c.Cliente > 0 && NomeDoClienteOS(d, c.Cliente).isEmpty()) return QStringLiteral("Cliente nao encontrado.");
    if (c.TecnicoAgenda > 0 && NomeDoClienteOS(d, c.TecnicoAgenda).isEmpty()) return QString::fromUtf8("Técnico da agenda não encontrado.");
    // An attendant kept from before may have left the list since; a new choice must be on it.
    if (c.Atendente < 0 || (c.Atendente > 0 && c.Atendente != antes.Atendente && !EhAtendente(d, c.Atendente)))
        return QString::fromUtf8("Atendente não encontrado.");
    // The customer's name replaces the typed one only when the customer
    // changed (a walk-in name stays), cut to the column.
    const QString nome = c.Cliente != antes.Cliente && c.Cliente > 0 ? NomeDoClienteOS(d, c.Cliente).left(50) : c.Nome.trimmed();
    const QString erro = EmUmaGravacao(d, [&] {
        // Missing links, dates, hours, year and km are written as null, but no attendant is
        // written as 0, the value NovaOS also starts with. The name is stored in capitals.
        Executar(d,
                 QStringLiteral("update OS_MASTER set FK_CLIENTE = :C, NOME = :N, DESCRICAO = :D, NUMERO_SERIE = :S, OBSERVACOES = "
                                ":O, FK_TECNICO_AGENDA = :TA, DATA_AGENDADA = :DA, HORA_AGENDADA = :HA, FK_ATENDENDE = :AT, MARCA = "
                                ":MA, MODELO = :MO, ANO = :AN, KM = :KM, PLACA = :PL, PROBLEMA = :PR, LAUDO = :LA, DOCUMENTO = :DOC, "
                                "FONE1 = :FO, DATA_INICIO = :DI, HORA_INICIO = :HI, PREVISAO_ENTREGA = :PE, DATA_TERMINO = :DT, "
                                "HORA_TERMINO = :HT where CODIGO = :OS"),
                 {{"C", c.Cliente > 0 ? QVariant(c.Cliente) : QVariant()},
                  {"N", TextoOuNulo(nome.toUpper())},
                  {"D", TextoOuNulo(c.Descricao.trimmed())},
                  {"S", TextoOuNulo(c.NumeroSerie.trimmed())},
                  {"O", TextoOuNulo(c.Observacao)},
                  {"TA", c.TecnicoAgenda > 0 ? QVariant(c.TecnicoAgenda) : QVariant()},
                  {"DA", c.DataAgendada.isValid() ? QVariant(c.DataAgendada) : QVariant()},
                  {"HA", c.HoraAgendada.isValid() ? QVariant(c.HoraAgendada) : QVariant()},
                  {"AT", c.Atendente},
                  {"MA", TextoOuNulo(c.Marca.trimmed())},
                  {"MO", TextoOuNulo(c.Modelo.trimmed())},
                  {"AN", c.Ano > 0 ? QVariant(c.Ano) : QVariant()},
                  {"KM", c.Km ? Dec(*c.Km) : QVariant()},
                  {"PL", TextoOuNulo(c.Placa.trimmed())},
                  {"PR", TextoOuNulo(c.Problema)},
                  {"LA", TextoOuNulo(c.Laudo)},
                  {"DOC", TextoOuNulo(c.Documento.trimmed())},
                  {"FO", TextoOuNulo(c.Fone.trimmed())},
                  {"DI", DataOuNula(c.DataInicio)},
                  {"HI", c.HoraInicio.isValid() ? QVariant(c.HoraInicio) : QVariant()},
                  {"PE", DataOuNula(c.Previsao)},
                  {"DT", DataOuNula(c.DataTermino)},
                  {"HT", c.HoraTermino.isValid() ? QVariant(c.HoraTermino) : QVariant()},
                  {"OS", c.Codigo}});
        // The header edit changes no amount, yet the totals are worked out again so that what is
        // stored agrees with the lines after each save.
        RecalcularTotais(d, c.Codigo);
    });
    return erro.isEmpty() ? QString() : QStringLiteral("Falha ao gravar a OS: ") + erro;
}

// Reads the labels the screen uses for an order type. With no type given it reads type 1; Achou
// stays unset when the row does not exist, which tells that apart from a type whose labels are
// blank.
TTipoNaTelaOS LerTipoNaTelaOS(TDados& d, int tipo) {
    TTipoNaTelaOS t;
    TConsulta q = Ler(d,
                      QStringLiteral("select T.DESCRICAO, coalesce(T.NATUREZA_OBJETO,'E') NAT, T.ROTULO_OBJETO, T.ROTULO_PROBLEMA, "
                                     "T.ROTULO_LAUDO from OS_TIPO T where T.CODIGO = :T"),
                      {{"T", tipo > 0 ? tipo : 1}});
    if (q.Vazia()) return t;
    t.Achou = true;
    t.Descricao = q.Campo(0).ComoTexto().trimmed();
    t.Natureza = q.Campo(1).ComoTexto().trimmed().toUpper();
    t.RotuloObjeto = q.Campo(2).ComoTexto().trimmed();
    t.RotuloProblema = q.Campo(3).ComoTexto().trimmed();
    t.RotuloLaudo = q.Campo(4).ComoTexto().trimmed();
    return t;
}

QList<TPagamentoDaOS> PagamentosDaOS(TDados& d, int os) {
    // The joins are left joins, so a payment still shows when its method or user has no row.
    // Reversed payments are listed too, marked ESTORNADO, so whoever adds up the values has to
    // look at the situation. Any type other than S reads as RECEBIMENTO.
    TConsulta q = Ler(d,
                      QStringLiteral("select P.CODIGO, P.DATA, P.HORA, case P.TIPO when 'S' then 'SINAL' else 'RECEBIMENTO' end TIPO_DESC, "
                                     "F.DESCRICAO FORMA, P.VALOR, P.OBSERVACAO, U.LOGIN USUARIO, case coalesce(P.SITUACAO, 'A') when "
                                     "'E' then 'ESTORNADO' else 'ATIVO' end SIT_DESC from OS_PAGAMENTO P left join FORMA_PAGAMENTO F on "
                                     "F.CODIGO = P.FK_FORMA left join USUARIOS U on U.CODIGO = P.FK_USUARIO where P.FK_OS = :OS order "
                                     "by P.CODIGO"),
                      {{"OS", os}});
    QList<TPagamentoDaOS> r;
    for (; !q.Eof(); q.Proximo()) {
        TPagamentoDaOS p;
        p.Codigo = q.Campo(0).ComoInteiro();
        p.Data = q.Campo(1).ComoData();
        if (!q.Campo(2).EhNulo()) p.Hora = QTime::fromString(q.Campo(2).ComoTexto().left(8), QStringLiteral("HH:mm:ss"));
        p.Tipo = q.Campo(3).ComoTexto().trimmed();
        p.Forma = q.Campo(4).ComoTexto().trimmed();
        p.Valor = q.Campo(5).ComoDecimal();
        p.Observacao = q.Campo(6).ComoTexto().trimmed();
        p.Usuario = q.Campo(7).ComoTexto().trimmed();
        p.Situacao = q.Campo(8).ComoTexto().trimmed();
        r.append(p);
    }
    return r;
}

QList<TParcelaDaOS> ParcelasDaOS(TDados& d, int os) {
    TConsulta q = Ler(d,
                      QStringLiteral("select C.DOC, C.DTVENCIMENTO, C.VALOR, coalesce(C.VRECEBIDO, 0) VRECEBIDO, case coalesce(C.SITUACAO, "
                                     "'A') when 'B' then 'BAIXADA' when 'C' then 'CANCELADA' else 'EM ABERTO' end SIT_DESC from "
                                     "CRECEBER C where C.FK_OS = :OS order by C.DTVENCIMENTO"),
                      {{"OS", os}});
    QList<TParcelaDaOS> r;
    // The values follow the order of the TParcelaDaOS members, not of the select, which is why
    // column 4, the situation text, comes second.
    for (; !q.Eof(); q.Proximo())
        r.append({q.Campo(0).ComoTexto().trimmed(), q.Campo(4).ComoTexto().trimmed(), q.Campo(1).ComoData(), q.Campo(2).ComoDecimal(),
                  q.Campo(3).ComoDecimal()});
    return r;
}

// ---------------------------------------------------------------- lines

namespace {
const int kGarantiaMaxima = 9999;
const QString kAtencaoLinha = QString::fromUtf8("Atenção");

TRecusaLinhaOS Recusa(const QString& mensagem) { return {kAtencaoLinha, mensagem}; }

QString RecusaDaQtd(const Decimal& qtd) {
    // Zero and negative quantities are refused; 999,999 itself is accepted.
    return qtd <= Decimal() || qtd > kQtdMaxima ? QStringLiteral("Informe uma quantidade entre 0,001 e 999.999.") : QString();
}

QString RecusaSerie(TDados& d, int produto) {
    // A line typed without a product has no series to control, so it passes without asking the
    // database.
    if (produto <= 0 || !TSerieProduto::ProdutoControlaSerie(d, produto)) return {};
    LogAviso(kAreaOS, QStringLiteral("produto com serie recusado na O.S."), QStringLiteral("produto %1").arg(produto));
    return QString::fromUtf8("Este produto controla número de série, e a série de cada unidade é informada no caixa (PDV): ele "
                             "não entra como peça da O.S.");
}

// A number as the user types it: ASCII digits with a decimal comma, at most
// `casas` decimals; anything else (letters, other scripts' digits, an
// exponent) is no number.
std::optional<Decimal> NumeroDaCelula(const QString& texto, int casas) {
    // Extra decimals are refused only when they carry value: with three places, 1,5000 is accepted
    // and becomes 1.500, while 1,2345 is refused instead of being rounded behind the user's back.
    const std::optional<Decimal> v = Decimal::LerDigitado(texto);
    if (!v || (v->Escala() > casas && v->Truncado(casas) != *v)) return std::nullopt;
    return v->ComEscala(casas);
}

// Reads an unsigned whole number. Nine digits at most keep the value within an int, as 999,999,999
// fits and ten digits might not. A sign is not a digit, so a negative number never comes out, but
// zero can.
std::optional<int> InteiroDaCelula(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return t.toInt();
}

struct TProdutoDaCelula {
    QString Descricao, Servico;
    Decimal Preco;
};
// The description is cut to 100 characters because AlterarLinhaOS refuses longer ones; without the
// cut, choosing a product with a long name would fail.
std::optional<TProdutoDaCelula> ProdutoDaCelula(TDados& d, int produto) {
    TConsulta p = Ler(d, QStringLiteral("select DESCRICAO, coalesce(PR_VENDA, 0), coalesce(SERVICO, 'N') from PRODUTO where CODIGO = :P"),
                      {{"P", produto}});
    if (p.Vazia()) return std::nullopt;
    return TProdutoDaCelula{p.Campo(0).ComoTexto().trimmed().left(100), p.Campo(2).ComoTexto().trimmed(), p.Campo(1).ComoDecimal()};
}
}  // namespace

namespace {
// Shared by LinhasDaOS and LinhaDaOS, which add their own "where"; LinhaLida reads the columns by
// this position.
const QString kColunasDaLinha = QStringLiteral(
    "select CODIGO, coalesce(FK_PRODUTO, 0), TIPO, DISCRIMINACAO, coalesce(QTD, 0), coalesce(PRECO, 0), coalesce(TOTAL, 0), "
    "coalesce(GARANTIA_DIAS, 0), coalesce(FK_GRADE, 0) from OS_DETALHE ");

TLinhaOS LinhaLida(TConsulta& q) {
    // The braces fill the first members of TLinhaOS in their declared order, so reordering that
    // type would silently mix up fields of the same kind. Warranty and grade are set by name.
    TLinhaOS l{q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoTexto().trimmed(), q.Campo(3).ComoTexto().trimmed(),
               q.Campo(4).ComoDecimal(), q.Campo(5).ComoDecimal(), q.Campo(6).ComoDecimal()};
    l.Garantia = q.Campo(7).ComoInteiro();
    l.Grade = q.Campo(8).ComoInteiro();
    return l;
}
}  // namespace

QList<TLinhaOS> LinhasDaOS(TDados& d, int os, const QString& tipo) {
    TConsulta q = Ler(d, kColunasDaLinha + QStringLiteral("where FK_OS_MASTER = :OS and TIPO = :T order by CODIGO"),
                      {{"OS", os}, {"T", tipo}});
    QList<TLinhaOS> r;
    for (; !q.Eof(); q.Proximo()) r.append(LinhaLida(q));
    return r;
}

// Asks for the line by its code and its order together, so the code of a line from another order
// is not found and cannot be edited through this one.
std::optional<TLinhaOS> LinhaDaOS(TDados& d, int os, int item) {
    TConsulta q = Ler(d, kColunasDaLinha + QStringLiteral("where CODIGO = :I and FK_OS_MASTER = :OS"), {{"I", item}, {"OS", os}});
    if (q.Vazia()) return std::nullopt;
    return LinhaLida(q);
}

// Splits an optional quantity from the code at the first asterisk: 2,5*789 gives quantity 2.5 and
// code 789. Without an asterisk the whole text is the code, with quantity 1.
TCodigoDigitadoOS LerCodigoDeBarrasOS(const QString& texto) {
    const QString t = texto.trimmed();
    const qsizetype asterisco = t.indexOf(QLatin1Char('*'));
    TCodigoDigitadoOS r{Decimal(1, 0), t};
    if (asterisco < 0) return r;
    r.Codigo = t.mid(asterisco + 1).trimmed();
    QString qtd = t.left(asterisco).trimmed();
    // The comma becomes a point for Decimal::Ler, so both 2,5 and 2.5 are read.
    qtd.replace(QLatin1Char(','), QLatin1Char('.'));
    bool soNumero = !qtd.isEmpty();
    for (const QChar c : qtd)
        if (!((c.isDigit() && c.unicode() < 128) || c == QLatin1Char('.'))) soNumero = false;
    const std::optional<Decimal> v = soNumero ? Decimal::Ler(qtd) : std::nullopt;
    // A quantity that is blank, not a number or not above zero leaves the initial 1 in place.
    // Rounding comes after this test, so 0.0001 becomes 0 and is then refused by IncluirLinhaOS.
    if (v && *v > Decimal()) r.Qtd = v->Arredondado(3);
    return r;
}

// Adds a line from a scanned or typed code. Text that is blank or over 40 characters is answered
// as "not found" without a query.
TRecusaLinhaOS LancarPorCodigoDeBarrasOS(TDados& d, int os, const QString& aba, const QString& texto) {
    const TCodigoDigitadoOS c = LerCodigoDeBarrasOS(texto);
    if (c.Codigo.isEmpty() || c.Codigo.size() > 40) return {QString::fromUtf8("Atenção"), QString::fromUtf8("Produto não encontrado!")};
    TConsulta p = Ler(d, QStringLiteral("select first 1 CODIGO, coalesce(SERVICO, 'N') from PRODUTO where CODBARRA = :COD"),
                      {{"COD", c.Codigo}});
    if (p.Vazia()) return {QString::fromUtf8("Atenção"), QString::fromUtf8("Produto não encontrado!")};
    const int produto = p.Campo(0).ComoInteiro();
    // The tab is checked here because IncluirLinhaOS would not refuse a mismatch: outside
    // materials it takes the type from the product, and the line would land on another tab. A
    // service is refused in materials too.
    const bool servico = p.Campo(1).ComoTexto().trimmed() == QLatin1String("S");
    if (aba == QLatin1String("S") && !servico)
        return {QStringLiteral("Item x aba"),
                QString::fromUtf8("Este código é um PRODUTO/PEÇA - não entra na aba Serviços.\r\nInsira pela aba Peças, ou marque "
                                  "o cadastro como Serviço (aba Serviço/NFS-e do produto).")};
    if (aba != QLatin1String("S") && servico)
        return {QStringLiteral("Item x aba"),
                QString::fromUtf8("Este código é um SERVIÇO - não entra nas abas Peças/Material.\r\nInsira pela aba Serviços.")};
    return IncluirLinhaOS(d, os, aba, produto, c.Qtd);
}

// Adds a line with a registered product, or with a typed description when `produto` is not above
// zero. A negative `preco` means "not given": the product's sale price is used, or zero without a
// product. Zero is a real price and is kept. An empty result means the line was written.
TRecusaLinhaOS IncluirLinhaOS(TDados& d, int os, const QString& aba, int produto, const Decimal& qtd,
                              const QString& descricaoLivre, const Decimal& preco) {
    const QString atencao = QString::fromUtf8("Atenção");
    const QString recusa = RecusaDeNovaLinhaOS(SituacaoDe(d, os));
    if (!recusa.isEmpty()) return {atencao, recusa};
    if (const QString r = RecusaDaQtd(qtd); !r.isEmpty()) return {atencao, r};
    if (preco > kPrecoMaximo) return {atencao, QString::fromUtf8("Preço acima do permitido.")};
    // Without a product, the type is the tab itself; a product may change it below.
    QString descricao = descricaoLivre.trimmed().left(100), tipo = aba;
    Decimal valor = preco;
    int garantia = 0;
    if (produto > 0) {
        TConsulta p = Ler(d,
                          QStringLiteral("select DESCRICAO, coalesce(PR_VENDA, 0), coalesce(SERVICO, 'N'), coalesce(GARANTIA_DIAS, "
                                         "0) from PRODUTO where CODIGO = :P"),
                          {{"P", produto}});
        if (p.Vazia()) return {atencao, QString::fromUtf8("Produto não encontrado!")};
        if (const QString r = RecusaSerie(d, produto); !r.isEmpty()) return {atencao, r};
        // With a product, its registered description replaces any typed one.
        descricao = p.Campo(0).ComoTexto().trimmed().left(100);
        if (valor < Decimal()) valor = p.Campo(1).ComoDecimal();
        // On the materials tab the line stays material whatever the product is. On the others the
        // product's own mark decides between service and part.
        if (aba != QLatin1String("M"))
            tipo = p.Campo(2).ComoTexto().trimmed() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("P");
        garantia = p.Campo(3).ComoInteiro();
    }
    if (descricao.isEmpty()) return {atencao, QString::fromUtf8("Informe a Descrição do Produto")};
    if (valor < Decimal()) valor = Decimal(0, 2);
    // Only services carry a technician, taken from the one scheduled on the order; other lines
    // leave the column null.
    const int tecnico = tipo == QLatin1String("S")
                            ? InteiroDe(Valor(d, QStringLiteral("select coalesce(FK_TECNICO_AGENDA, 0) from OS_MASTER where CODIGO = :OS"),
                                              {{"OS", os}}, 0))
                            : 0;
    QString iss = QStringLiteral("N");
    if (tipo == QLatin1String("S")) {
        // The withholding mark comes from the customer. An order without one gives no row and so
        // N, and a failed read also falls back to N, so this detail does not stop the line from
        // being added.
        try {
            iss = TextoDe(Valor(d, QStringLiteral("select coalesce(P.RETEM_ISS, 'N') from OS_MASTER M join PESSOA P on P.CODIGO = "
                                                  "M.FK_CLIENTE where M.CODIGO = :OS"),
                                {{"OS", os}}, QStringLiteral("N"))) == QLatin1String("S")
                      ? QStringLiteral("S")
                      : QStringLiteral("N");
        } catch (const std::exception&) {
            iss = QStringLiteral("N");
        }
    }
    const QString erro = EmUmaGravacao(d, [&] {
        const int codigo = d.Numerador(QStringLiteral("OS_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        // The line total is rounded when stored, so the subtotals add amounts already in cents:
        // 1.25 at 10.01 is 12.5125 and is stored as 12.51.
        Executar(d,
                 QStringLiteral("insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, FK_PRODUTO, DISCRIMINACAO, QTD, PRECO, TOTAL, "
                                "FK_FUNCIONARIO, FK_USUARIO, GARANTIA_DIAS, ISS_RETIDO) values (:C, :OS, :T, :P, :D, :Q, :PR, :TOT, "
                                ":F, :U, :G, :ISS)"),
                 {{"C", codigo},
                  {"OS", os},
                  {"T", tipo},
                  {"P", produto > 0 ? QVariant(produto) : QVariant()},
                  {"D", descricao},
                  {"Q", Dec(qtd)},
                  {"PR", Dec(valor)},
                  {"TOT", Dec(R2(qtd * valor))},
                  {"F", tecnico > 0 ? QVariant(tecnico) : QVariant()},
                  {"U", d.idUsuario},
                  {"G", garantia > 0 ? QVariant(garantia) : QVariant()},
                  {"ISS", iss}});
        // This call gets only the line's code, so it comes after the insert. Being in the same
        // write, an exception in it removes the line again.
        TOSController::SnapshotFiscalItem(d, codigo);
        RecalcularTotais(d, os);
    });
    if (!erro.isEmpty()) return {atencao, QStringLiteral("Falha ao gravar o item: ") + erro};
    return {};
}

// TOSController decides whether the line may go and supplies the reason. Removing it may also
// lower the discount of its kind, through RecalcularTotais.
TRecusaLinhaOS ExcluirLinhaOS(TDados& d, int os, int item) {
    QString msg;
    if (!TOSController::PodeExcluirItemOS(d, os, item, msg)) return {QString::fromUtf8("Atenção"), msg};
    const QString erro = EmUmaGravacao(d, [&] {
        Executar(d, QStringLiteral("delete from OS_DETALHE where CODIGO = :I and FK_OS_MASTER = :OS"), {{"I", item}, {"OS", os}});
        RecalcularTotais(d, os);
    });
    if (!erro.isEmpty()) return {QString::fromUtf8("Atenção"), QStringLiteral("Falha ao excluir o item: ") + erro};
    return {};
}

// Replaces a whole line with `nova`, which should start from the stored one, since type,
// description, warranty and grade are written as given. The checks run before the write, and a
// refusal changes nothing. Here a negative price is an error, not the "not given" of
// IncluirLinhaOS.
TRecusaLinhaOS AlterarLinhaOS(TDados& d, int os, const TLinhaOS& nova) {
    const std::optional<TLinhaOS> antes = LinhaDaOS(d, os, nova.Codigo);
    if (!antes) return Recusa(QString::fromUtf8("Item não encontrado nesta O.S."));
    if (const QString r = RecusaDaQtd(nova.Qtd); !r.isEmpty()) return Recusa(r);
    if (nova.Preco < Decimal()) return Recusa(QString::fromUtf8("O preço não pode ser negativo."));
    if (nova.Preco > kPrecoMaximo) return Recusa(QString::fromUtf8("Preço acima do permitido."));
    if (nova.Garantia < 0 || nova.Garantia > kGarantiaMaxima)
        return Recusa(QStringLiteral("Informe a garantia em dias, de 0 a %1.").arg(kGarantiaMaxima));
    if (nova.Descricao.trimmed().size() > 100) return Recusa(QString::fromUtf8("A descrição passa de 100 caracteres."));
    const bool trocouProduto = nova.Produto != antes->Produto;
    // Stock moved with the line's quantity and product; its price may still change.
    if ((nova.Qtd != antes->Qtd || trocouProduto) && TOSController::ItemComEstoqueBaixado(d, nova.Codigo))
        return Recusa(QString::fromUtf8("Item com estoque já baixado: reabra a O.S antes de alterar a quantidade ou trocar o produto."));
    // The series rule is applied only to a new product, so a line whose product came under series
    // control later can still have its price or text edited.
    if (trocouProduto)
        if (const QString r = RecusaSerie(d, nova.Produto); !r.isEmpty()) return Recusa(r);
    if (nova.Descricao.trimmed().isEmpty()) return Recusa(QString::fromUtf8("Informe a Descrição do Produto"));
    const Decimal total = R2(nova.Qtd * nova.Preco);
    QString msg;
    // The new total is worked out first because the controller judges the change by it, before
    // anything is written.
    if (!TOSController::PodeReduzirItemOS(d, os, nova.Codigo, total, msg)) return Recusa(msg);
    const QString erro = EmUmaGravacao(d, [&] {
        // Warranty and grade of 0 are stored as null, and kColunasDaLinha turns them back into 0
        // when read.
        Executar(d,
                 QStringLiteral("update OS_DETALHE set TIPO = :T, FK_PRODUTO = :P, DISCRIMINACAO = :D, QTD = :Q, PRECO = :PR, TOTAL = "
                                ":TOT, GARANTIA_DIAS = :G, FK_GRADE = :GR where CODIGO = :C and FK_OS_MASTER = :OS"),
                 {{"T", nova.Tipo},
                  {"P", nova.Produto > 0 ? QVariant(nova.Produto) : QVariant()},
                  {"D", nova.Descricao.trimmed()},
                  {"Q", Dec(nova.Qtd)},
                  {"PR", Dec(nova.Preco)},
                  {"TOT", Dec(total)},
                  {"G", nova.Garantia > 0 ? QVariant(nova.Garantia) : QVariant()},
                  {"GR", nova.Grade > 0 ? QVariant(nova.Grade) : QVariant()},
                  {"C", nova.Codigo},
                  {"OS", os}});
        // Taken again at each change, since product, quantity or price may differ from those of
        // the previous snapshot.
        TOSController::SnapshotFiscalItem(d, nova.Codigo);
        RecalcularTotais(d, os);
    });
    if (!erro.isEmpty()) return Recusa(QStringLiteral("Falha ao gravar o item: ") + erro);
    return {};
}

// Edits one cell: it copies the stored line, changes the field named by `campo` and passes the
// copy to AlterarLinhaOS. Only the conversion of the text is checked here; limits, stock and
// totals are checked there.
TRecusaLinhaOS AlterarCelulaDaLinhaOS(TDados& d, int os, int item, const QString& campo, const QString& texto) {
    const std::optional<TLinhaOS> antes = LinhaDaOS(d, os, item);
    if (!antes) return Recusa(QString::fromUtf8("Item não encontrado nesta O.S."));
    TLinhaOS nova = *antes;
    if (campo == QLatin1String("QTD")) {
        // Quantities take up to three decimals and prices, below, up to four; the line total is
        // still rounded to cents.
        const std::optional<Decimal> v = NumeroDaCelula(texto, 3);
        if (!v) return Recusa(QStringLiteral("Informe uma quantidade entre 0,001 e 999.999."));
        nova.Qtd = *v;
    } else if (campo == QLatin1String("PRECO")) {
        const std::optional<Decimal> v = NumeroDaCelula(texto, 4);
        if (!v) return Recusa(QString::fromUtf8("Informe o preço só com números (ex.: 12,50)."));
        nova.Preco = *v;
    } else if (campo == QLatin1String("GARANTIA_DIAS")) {
        // A cleared cell means no warranty, that is 0 days, instead of an invalid number.
        const std::optional<int> v = texto.trimmed().isEmpty() ? std::optional<int>(0) : InteiroDaCelula(texto);
        if (!v) return Recusa(QStringLiteral("Informe a garantia em dias, de 0 a %1.").arg(kGarantiaMaxima));
        nova.Garantia = *v;
    } else if (campo == QLatin1String("DISCRIMINACAO")) {
        nova.Descricao = texto;
    } else if (campo == QLatin1String("FK_PRODUTO")) {
        const std::optional<int> v = InteiroDaCelula(texto);
        const std::optional<TProdutoDaCelula> p = v ? ProdutoDaCelula(d, *v) : std::nullopt;
        if (!p) return Recusa(QString::fromUtf8("Produto não encontrado!"));
        nova.Produto = *v;
        // A new product brings its own price, replacing one that was negotiated, and this holds
        // for materials too.
        nova.Preco = p->Preco;
        // Outside materials a line is a service or a part by its product,
        // and its description is the product's.
        if (antes->Tipo != QLatin1String("M")) {
            nova.Tipo = p->Servico == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("P");
            nova.Descricao = p->Descricao;
        }
    } else {
        return Recusa(QString::fromUtf8("Esta coluna não se altera."));
    }
    return AlterarLinhaOS(d, os, nova);
}

// Grades are listed only for products marked as using them, so rows left in PRODUTO_GRADE for
// other products do not appear.
QList<TGradeDaLinhaOS> GradesDaLinhaOS(TDados& d, int produto) {
    QList<TGradeDaLinhaOS> r;
    if (produto <= 0) return r;
    TConsulta q = Ler(d,
                      QStringLiteral("select G.CODIGO, G.DESCRICAO, coalesce(G.QTD, 0), coalesce(G.PRECO, 0) from PRODUTO_GRADE G join "
                                     "PRODUTO P on P.CODIGO = G.FK_PRODUTO and P.GRADE = 'S' where G.FK_PRODUTO = :P order by "
                                     "G.DESCRICAO"),
                      {{"P", produto}});
    for (; !q.Eof(); q.Proximo())
        r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoDecimal(), q.Campo(3).ComoDecimal()});
    return r;
}

TRecusaLinhaOS AplicarGradeNaLinhaOS(TDados& d, int os, int item, int grade) {
    std::optional<TLinhaOS> l = LinhaDaOS(d, os, item);
    if (!l) return Recusa(QString::fromUtf8("Item não encontrado nesta O.S."));
    // The grade must be among those of the line's own product; a line without a product gets an
    // empty list and so ends in the refusal. The grade sets the line's price, and AlterarLinhaOS
    // then applies its usual checks.
    for (const TGradeDaLinhaOS& g : GradesDaLinhaOS(d, l->Produto))
        if (g.Codigo == grade) {
            l->Grade = grade;
            l->Preco = g.Preco;
            return AlterarLinhaOS(d, os, *l);
        }
    return Recusa(QString::fromUtf8("Escolha uma das grades do produto."));
}

// The highest line code of the order, or 0 when it has none. IncluirLinhaOS does not return the
// code it used, so this is how a caller can find the newest line.
int UltimaLinhaOS(TDados& d, int os) {
    return InteiroDe(Valor(d, QStringLiteral("select coalesce(max(CODIGO), 0) from OS_DETALHE where FK_OS_MASTER = :OS"), {{"OS", os}}, 0));
}

// Starts a line from the first cell typed, with quantity 1. A product code works on every tab, but
// a free description only in materials.
TRecusaLinhaOS IncluirLinhaDigitadaOS(TDados& d, int os, const QString& aba, const QString& campo, const QString& texto) {
    if (campo == QLatin1String("FK_PRODUTO")) {
        const std::optional<int> v = InteiroDaCelula(texto);
        if (!v || *v <= 0) return Recusa(QString::fromUtf8("Produto não encontrado!"));
        return IncluirLinhaOS(d, os, aba, *v, Decimal(1, 0));
    }
    if (campo == QLatin1String("DISCRIMINACAO") && aba == QLatin1String("M")) {
        // IncluirLinhaOS would cut the text at 100 characters without a word, so a longer one is
        // refused first.
        if (texto.trimmed().size() > 100) return Recusa(QString::fromUtf8("A descrição passa de 100 caracteres."));
        return IncluirLinhaOS(d, os, aba, 0, Decimal(1, 0), texto);
    }
    return Recusa(QString::fromUtf8("Informe o código do produto."));
}

// Keeps letters, digits, blanks and the listed signs, in capitals and at most 50 characters.
// Quotes and underscores are dropped, so 1/2" is searched as 1/2.
QString LetrasDaBuscaOS(const QString& digitado) {
    static const QString sinais = QStringLiteral("!#$%&()*+-./:;=?[]{}@");
    QString r;
    for (const QChar c : digitado.toUpper())
        if (c == QLatin1Char(' ') || c.isLetterOrNumber() || sinais.contains(c)) r += c;
    return r.left(50);
}

QList<TProdutoDaLinhaOS> ProdutosParaLinhaOS(TDados& d, const QString& aba, const QString& texto) {
    QList<TProdutoDaLinhaOS> r;
    const QString t = LetrasDaBuscaOS(texto).trimmed();
    // Materials get no product suggestions here, and neither does a blank search.
    if (aba == QLatin1String("M") || t.isEmpty()) return r;
    const QString servico = aba == QLatin1String("S") ? QStringLiteral("SERVICO = 'S'") : QStringLiteral("coalesce(SERVICO, 'N') <> 'S'");
    // Text made only of up to nine digits is taken as a code and matched exactly: 25 finds product
    // 25, not the descriptions containing 25. Anything else searches within the description. The
    // text placed through arg is one of the two fixed conditions above; what the user typed is
    // bound as a parameter.
    const std::optional<int> codigo = InteiroDaCelula(t);
    TConsulta q = codigo ? Ler(d,
                               QStringLiteral("select first 50 CODIGO, DESCRICAO, coalesce(QTD_ATUAL, 0), coalesce(PR_VENDA, 0) from "
                                              "PRODUTO where %1 and CODIGO = :C")
                                   .arg(servico),
                               {{"C", *codigo}})
                         : Ler(d,
                               QStringLiteral("select first 50 CODIGO, DESCRICAO, coalesce(QTD_ATUAL, 0), coalesce(PR_VENDA, 0) from "
                                              "PRODUTO where %1 and upper(DESCRICAO) like :D order by DESCRICAO")
                                   .arg(servico),
                               {{"D", QStringLiteral("%") + t + QStringLiteral("%")}});
    for (; !q.Eof(); q.Proximo())
        r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoDecimal(), q.Campo(3).ComoDecimal()});
    return r;
}

// ---------------------------------------------------------------- totals

TTotaisOS LerTotaisOS(TDados& d, int os) {
    TConsulta q = Ler(d,
                      QStringLiteral("select coalesce(SUBTOTAL_SERVICOS, 0), coalesce(SUBTOTAL_PECAS, 0), "
                                     "coalesce(SUBTOTAL_MATERIAIS, 0), coalesce(VL_DESC_SERVICOS, 0), coalesce(VL_DESC_PECAS, 0), "
                                     "coalesce(VL_DESC_MATERIAIS, 0), coalesce(TOTAL_SERVICOS, 0), coalesce(TOTAL_PRODUTOS, 0), "
                                     "coalesce(TOTAL_MATERIAIS, 0), coalesce(TOTAL_GERAL, 0) from OS_MASTER where CODIGO = :OS"),
                      {{"OS", os}});
    TTotaisOS t;
    if (q.Vazia()) return t;
    // This array follows the order of the select above, and the loop's count of 10 must match
    // both.
    Decimal* campos[] = {&t.SubServicos, &t.SubPecas, &t.SubMateriais, &t.DescServicos, &t.DescPecas,
                         &t.DescMateriais, &t.TotalServicos, &t.TotalPecas, &t.TotalMateriais, &t.TotalGeral};
    for (int i = 0; i < 10; ++i) *campos[i] = R2(q.Campo(i).ComoDecimal());
    return t;
}

// Sets the discount of one kind of line, given as an amount or as a percentage, and stores both
// forms. It refuses in the situations that accept no new lines, and for a discount above the
// subtotal of its kind.
QString AplicarDescontoOS(TDados& d, int os, const QString& tipo, const Decimal& valor, bool percentual) {
    // Column names cannot be bound as parameters, so the suffix goes into the SQL text; it can
    // only be one of these three.
    QString sufixo;
    if (tipo == QLatin1String("S")) sufixo = QStringLiteral("SERVICOS");
    else if (tipo == QLatin1String("P")) sufixo = QStringLiteral("PECAS");
    else if (tipo == QLatin1String("M")) sufixo = QStringLiteral("MATERIAIS");
    else return QStringLiteral("Tipo de item invalido.");
    const QString recusa = RecusaDeNovaLinhaOS(SituacaoDe(d, os));
    if (!recusa.isEmpty()) return recusa;
    if (valor < Decimal()) return QStringLiteral("O desconto não pode ser negativo.");
    const TTotaisOS t = LerTotaisOS(d, os);
    const Decimal sub = tipo == QLatin1String("S") ? t.SubServicos : tipo == QLatin1String("P") ? t.SubPecas : t.SubMateriais;
    if (percentual && valor > Decimal(100, 0)) return QStringLiteral("O desconto não pode passar de 100%.");
    // Example: 12.5 percent of 200.00 gives the factor 0.125000 and an amount of 25.00.
    const Decimal vl = percentual ? R2(sub * valor.Dividido(Decimal(100, 0), 6)) : R2(valor);
    if (vl > sub) return QStringLiteral("O desconto passa do subtotal (R$ %1).").arg(sub.ParaTexto().replace(QLatin1Char('.'), QLatin1Char(',')));
    // The way back from an amount: 25.00 of 200.00 is 0.1250, thus 12.50 percent; four decimals in
    // the quotient give two in the percentage. A subtotal of zero skips the division.
    const Decimal perc = percentual ? R2(valor) : (sub > Decimal() ? vl.Dividido(sub, 4) * Decimal(100, 0) : Decimal(0, 2));
    const QString erro = EmUmaGravacao(d, [&] {
        // The single arg fills both places marked %1, so the amount and the percentage go to
        // columns of the same kind.
        Executar(d,
                 QStringLiteral("update OS_MASTER set VL_DESC_%1 = :V, DESC_PERC_%1 = :P where CODIGO = :OS").arg(sufixo),
                 {{"V", Dec(vl)}, {"P", Dec(R2(perc))}, {"OS", os}});
        RecalcularTotais(d, os);
    });
    return erro.isEmpty() ? QString() : QStringLiteral("Falha ao gravar o desconto: ") + erro;
}

// ---------------------------------------------------------------- list

namespace {
QString ColunaDaData(int coluna) {
    // The numbers are the list's column indexes, as in OrdemDaListaOS. When the chosen column is
    // the start or the end, the period applies to that date; otherwise it applies to the issue
    // date.
    if (coluna == 3) return QStringLiteral("os.DATA_INICIO");
    if (coluna == 4) return QStringLiteral("os.DATA_TERMINO");
    return QStringLiteral("os.DATA_EMISSAO");
}
}  // namespace

namespace {
// The list's conditions after "where" (company, period, search, situation)
// and their bound values.
struct TCondicoesListaOS {
    QString Sql;
    // Stays invalid when no search condition was added. LigarCondicoes binds :B by this alone, so
    // a condition using :B and this value must be set together.
    QVariant Busca;
};
TCondicoesListaOS CondicoesListaOS(const TFiltroListaOS& f) {
    const QString data = ColunaDaData(f.Coluna);
    TCondicoesListaOS c;
    // Both ends of the period are included. A null date satisfies neither comparison, so filtering
    // by the end date leaves out orders that have none.
    c.Sql = QStringLiteral("os.CODIGO > 0 and os.FK_EMPRESA = :EMP and ") + data + QStringLiteral(" >= :DI and ") + data +
            QStringLiteral(" <= :DF");
    const QString texto = f.Texto.trimmed().toUpper().left(35);
    if (!texto.isEmpty()) {
        const QString p = f.PorParte ? QStringLiteral("%") : QString();
        switch (f.Coluna) {
        case 0:
            c.Sql += QStringLiteral(" and os.CODIGO = :B");
            // The code is matched exactly, while the text columns below match from the start, or
            // anywhere with PorParte.
            c.Busca = BuscaComoInteiro(texto).toLongLong();
            break;
        case 2: c.Sql += QStringLiteral(" and os.NUMERO_SERIE like :B"); c.Busca = p + texto + QStringLiteral("%"); break;
        case 5: c.Sql += QStringLiteral(" and os.NOME like :B"); c.Busca = p + texto + QStringLiteral("%"); break;
        case 6: c.Sql += QStringLiteral(" and os.DESCRICAO like :B"); c.Busca = p + texto + QStringLiteral("%"); break;
        case 7: {
            // The total searches from the typed value upwards. Text that gives no number adds no
            // condition, so the period's orders all remain. The dereference below relies on
            // BuscaComoDecimal returning either nothing or a text Decimal::Ler can read.
            const QString n = BuscaComoDecimal(texto);
            if (!n.isEmpty()) {
                c.Sql += QStringLiteral(" and os.TOTAL_GERAL >= :B");
                c.Busca = QVariant::fromValue(*Decimal::Ler(n));
            }
            break;
        }
        default: break;
        }
    }
    if (!f.Situacao.isEmpty()) c.Sql += QStringLiteral(" and coalesce(os.SITUACAO, 'A') = :SIT");
    return c;
}

void LigarCondicoes(TConsulta& q, const TFiltroListaOS& f, const TCondicoesListaOS& c) {
    // Must receive the same filter that built `c`, since the optional parameters are bound under
    // the same tests that put them in the SQL.
    q.Param(QStringLiteral("EMP")) = f.Empresa;
    q.Param(QStringLiteral("DI")) = f.De;
    q.Param(QStringLiteral("DF")) = f.Ate;
    if (c.Busca.isValid()) q.Param(QStringLiteral("B")) = c.Busca;
    if (!f.Situacao.isEmpty()) q.Param(QStringLiteral("SIT")) = f.Situacao;
}

// "order by": ties of the dates by code in the same direction, of the other
// columns (but the code) by code descending.
QString OrdemDaListaOS(const TFiltroListaOS& f) {
    static const char* const kColunas[] = {"os.CODIGO", "os.SITUACAO", "os.NUMERO_SERIE", "os.DATA_INICIO",
                                           "os.DATA_TERMINO", "os.NOME", "os.DESCRICAO", "os.TOTAL_GERAL"};
    // The index is clamped, so -1 sorts by code and 12 by total, and the array is never read past
    // its end. The names come from this fixed list, so no outside text enters the "order by".
    const int c = std::clamp(f.Ordem, 0, 7);
    const QString direcao = f.Descendente ? QStringLiteral(" desc") : QStringLiteral(" asc");
    QString o = QStringLiteral(" order by ") + QLatin1String(kColunas[c]) + direcao;
    if (c == 3 || c == 4) o += QStringLiteral(", os.CODIGO") + direcao;
    else if (c != 0) o += QStringLiteral(", os.CODIGO desc");
    return o;
}
}  // namespace

// Returns the query already open, owned by the caller, who reads the rows from it.
std::unique_ptr<TConsulta> ConsultarListaOS(TDados& d, const TFiltroListaOS& f) {
    const TCondicoesListaOS c = CondicoesListaOS(f);
    // The situation comes twice: as stored, and as SIT, where null and blank become A. The first
    // eight columns stand in the same order as kColunas, so a column index means the same in both.
    const QString sql = QStringLiteral("select os.CODIGO, os.SITUACAO, os.NUMERO_SERIE, os.DATA_INICIO, os.DATA_TERMINO, os.NOME, "
                                       "os.DESCRICAO, os.TOTAL_GERAL, coalesce(nullif(trim(os.SITUACAO), ''), 'A') SIT from OS_MASTER "
                                       "os where ") +
                        c.Sql + OrdemDaListaOS(f);
    auto q = std::make_unique<TConsulta>(d.Conexao, sql);
    // Years of orders: the rows come as the list scrolls.
    q->SobDemanda = true;
    LigarCondicoes(*q, f, c);
    q->Abrir();
    return q;
}

void ClicarTituloListaOS(TFiltroListaOS& f, int coluna) {
    // The direction is worked out before Ordem is overwritten, because it depends on the old
    // column. Sorted by 5 ascending, a click on 5 turns it descending; a click on 7 then starts
    // ascending.
    f.Descendente = coluna == f.Ordem && !f.Descendente;
    f.Ordem = coluna;
}

// Count and sum over the same conditions as the list, so they agree with the rows shown. With no
// orders the sum is 0 instead of null.
TResumoListaOS ResumirListaOS(TDados& d, const TFiltroListaOS& f) {
    const TCondicoesListaOS c = CondicoesListaOS(f);
    TConsulta q(d.Conexao, QStringLiteral("select count(*), coalesce(sum(os.TOTAL_GERAL), 0) from OS_MASTER os where ") + c.Sql);
    LigarCondicoes(q, f, c);
    q.Abrir();
    return {q.Campo(0).ComoInteiro(), q.Campo(1).ComoDecimal()};
}

bool MostrarCartaoOrcamentosOS(TDados& d, const TContadoresOS& c) {
    // The counter is looked at first, so the company's default type is read only when there are no
    // quotes. A company whose orders start as quotes sees the card even while it counts zero.
    return c.Orcamentos > 0 ||
           TOSController::EspelhoInicialDoTipo(d, TOSController::TipoOSPadraoDaEmpresa(d)) == SituacaoOS::Orcamento;
}

// Counts by company and period only: the search text and the chosen situation are ignored, so the
// counters do not shrink when the list is narrowed by either.
TContadoresOS ContarOS(TDados& d, const TFiltroListaOS& f) {
    const QString data = ColunaDaData(f.Coluna);
    TConsulta q = Ler(d,
                      QStringLiteral("select coalesce(os.SITUACAO, 'A') SIT, count(*) QTD from OS_MASTER os where os.FK_EMPRESA = "
                                     ":EMP and ") +
                          data + QStringLiteral(" >= :DI and ") + data + QStringLiteral(" <= :DF group by 1"),
                      {{"EMP", f.Empresa}, {"DI", f.De}, {"DF", f.Ate}});
    TContadoresOS c;
    for (; !q.Eof(); q.Proximo()) {
        const QString s = q.Campo(0).ComoTexto().trimmed();
        const int n = q.Campo(1).ComoInteiro();
        // Counts are added instead of assigned because several letters can reach the same counter:
        // blank and unknown ones all go to the open orders.
        if (s == SituacaoOS::Concluida) c.Concluidas += n;
        else if (s == SituacaoOS::Cancelada) c.Canceladas += n;
        else if (s == SituacaoOS::Faturada) c.Faturadas += n;
        else if (s == SituacaoOS::Orcamento) c.Orcamentos += n;
        else c.Abertas += n;
    }
    return c;
}

// Chooses between matching anywhere and matching from the start, by an option of the current
// company; without a value it is from the start.
bool PesquisaPorParteOS(TDados& d) {
    return TextoDe(Valor(d, QStringLiteral("select coalesce(PESQUISA_POR_PARTE, 'N') from EMPRESA where CODIGO = :E"),
                         {{"E", d.idEmpresa}}, QStringLiteral("N"))) == QLatin1String("S");
}

QString SituacaoDaNFeOS(TDados& d, int nfe) {
    return TextoDe(Valor(d, QStringLiteral("select SITUACAO from NFE_MASTER where CODIGO = :C"), {{"C", nfe}}, QString()));
}

QList<TColunaQuadroOS> ColunasDoQuadroOS(TDados& d) {
    // The board's columns are the active statuses of the company's default type, in their set
    // order. Statuses that mirror a quote appear only when that type starts its orders as quotes.
    TConsulta q = Ler(d,
                      QStringLiteral("SELECT S.DESCRICAO, S.SITUACAO_ESPELHO FROM OS_STATUS S JOIN OS_TIPO T ON T.CODIGO = "
                                     "S.FK_OS_TIPO WHERE S.FK_OS_TIPO = :T AND COALESCE(S.ATIVO,'S') = 'S' AND "
                                     "(S.SITUACAO_ESPELHO <> 'O' OR COALESCE(T.INICIA_ORCAMENTO,'N') = 'S') ORDER BY S.ORDEM, "
                                     "S.CODIGO"),
                      {{"T", TOSController::TipoOSPadraoDaEmpresa(d)}});
    QList<TColunaQuadroOS> r;
    for (; !q.Eof(); q.Proximo()) {
        const QString letra = q.Campo(1).ComoTexto().trimmed();
        // A status with a blank mirror letter stands for open orders.
        r.append({q.Campo(0).ComoTexto().trimmed(), letra.isEmpty() ? SituacaoOS::Aberta : letra});
    }
    return r;
}

std::unique_ptr<TConsulta> ConsultarAgendaOS(TDados& d, const TFiltroAgendaOS& f) {
    // Cancelled orders never appear, and those without a scheduled date fall outside the period.
    // The hour is cut to its first five characters, so 14:05:09.0000 shows as 14:05. The
    // technician's trade name is preferred to the legal one, and the registered customer name to
    // the one typed on the order.
    QString sql = QStringLiteral(
        "select m.CODIGO OS, m.DATA_AGENDADA, substring(cast(m.HORA_AGENDADA as varchar(13)) from 1 for 5) HORA, "
        "coalesce(nullif(trim(t.FANTASIA), ''), nullif(trim(t.RAZAO), ''), 'SEM TECNICO') TECNICO, "
        "coalesce(nullif(trim(pc.RAZAO), ''), m.NOME) CLIENTE, trim(coalesce(m.DESCRICAO, '') || ' ' || coalesce(m.MARCA, '') || ' ' "
        "|| coalesce(m.MODELO, '')) OBJETO, coalesce(s.DESCRICAO, '') STATUS, coalesce(m.SITUACAO, 'A') SIT, case "
        "coalesce(m.SITUACAO, 'A') when 'O' then 'ORCAMENTO' when 'F' then 'CONCLUIDA' when 'I' then 'FATURADA' else 'ABERTA' end "
        "SITUACAO_TXT, coalesce(m.TOTAL_GERAL, 0) TOTAL from OS_MASTER m left join PESSOA t on t.CODIGO = m.FK_TECNICO_AGENDA left "
        "join PESSOA pc on pc.CODIGO = m.FK_CLIENTE left join OS_STATUS s on s.CODIGO = m.FK_STATUS where m.FK_EMPRESA = :EMP and "
        "m.DATA_AGENDADA between :D1 and :D2 and coalesce(m.SITUACAO, 'A') <> 'C'");
    // This test is repeated where :TEC is bound below; the two must stay alike, or the query would
    // have a parameter without a value or a value without its parameter.
    if (f.Tecnico > 0) sql += QStringLiteral(" and m.FK_TECNICO_AGENDA = :TEC");
    if (f.SoNaoConcluidas) sql += QStringLiteral(" and coalesce(m.SITUACAO, 'A') not in ('F', 'I')");
    sql += QStringLiteral(" order by m.DATA_AGENDADA, m.HORA_AGENDADA, TECNICO");
    auto q = std::make_unique<TConsulta>(d.Conexao, sql);
    q->Param(QStringLiteral("EMP")) = f.Empresa;
    q->Param(QStringLiteral("D1")) = f.De;
    q->Param(QStringLiteral("D2")) = f.Ate;
    if (f.Tecnico > 0) q->Param(QStringLiteral("TEC")) = f.Tecnico;
    q->Abrir();
    return q;
}

namespace {
QList<TTecnicoOS> PessoasDaLista(TConsulta q) {
    QList<TTecnicoOS> r;
    // Takes the code from the first column and the name from the second, so a query passed here
    // must select them in that order.
    for (; !q.Eof(); q.Proximo()) r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed()});
    return r;
}
}  // namespace

QList<TTecnicoOS> TecnicosOS(TDados& d) {
    return PessoasDaLista(Ler(d, QStringLiteral("select CODIGO, FANTASIA from PESSOA where TECNICO = 'S' order by FANTASIA")));
}

QList<TTecnicoOS> AtendentesOS(TDados& d) {
    return PessoasDaLista(Ler(d, QStringLiteral("select codigo, fantasia from pessoa where atendente='S' ORDER BY FANTASIA")));
}
