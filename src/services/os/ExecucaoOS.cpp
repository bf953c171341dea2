/*
 * Runs the services of an order, keeps the technicians' time entries and the custom fields of the
 * order's type, and tells what is pending before completion. A service line goes from blank to 'A'
 * when started, to 'F' when finished and back to 'A' when restarted; starting and finishing also
 * write an order event and open or close a time entry. Writers check first, then pass their
 * statements to EmUmaGravacao as one transaction; refusals and write errors come back as false
 * with text in oMsg. Typed hours pass through LerHorasDigitadas before GravarApontamento saves
 * them. Nothing is remembered between calls; each works from the database and its arguments.
 */
#include "services/os/ExecucaoOS.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "registers/Moeda.h"
#include "services/OSController.h"
#include "services/os/BancoOS.h"
#include "services/os/EdicaoOS.h"

#include <QLocale>
#include <cmath>

using namespace BancoOS;

namespace ExecucaoOS {
namespace {
// Runs the statements as one write and returns an empty text when it was committed, else the
// error's message. The function passed in can signal failure only by throwing; returning early
// would commit what it had done so far.
QString EmUmaGravacao(TDados& d, const std::function<void()>& gravar) {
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

// Brazilian format with two places: 1234.5 becomes "1.234,50".
QString Dinheiro(double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2); }

// The defaults describe a line that was not found: no service, no technician, blank status.
struct TLinhaServico {
    int os = 0, tecnico = 0;
    QString situacao, nome;
    bool servico = false;
};

// Reads once what the start, finish and technician actions need to decide. A missing line comes
// back with the defaults, and those actions refuse it because servico is false.
TLinhaServico LerLinha(TDados& d, int linha) {
    TConsulta q = Ler(d,
                      QStringLiteral("select D.FK_OS_MASTER, D.TIPO, coalesce(D.FK_FUNCIONARIO, 0) TEC, D.SITUACAO, D.NOME, "
                                     "P.DESCRICAO from OS_DETALHE D left join PRODUTO P on P.CODIGO = D.FK_PRODUTO where D.CODIGO = :C"),
                      {{"C", linha}});
    TLinhaServico l;
    if (q.Vazia()) return l;
    l.os = q.Campo("FK_OS_MASTER").ComoInteiro();
    l.servico = q.Campo("TIPO").ComoTexto().trimmed() == QLatin1String("S");
    l.tecnico = q.Campo("TEC").ComoInteiro();
    l.situacao = q.Campo("SITUACAO").ComoTexto().trimmed();
    l.nome = q.Campo("DESCRICAO").ComoTexto().trimmed();
    // The name for messages and events falls back from the product's description to the line's own
    // name and then to its number, as in "item 57", so it is never blank.
    if (l.nome.isEmpty()) l.nome = q.Campo("NOME").ComoTexto().trimmed();
    if (l.nome.isEmpty()) l.nome = QStringLiteral("item %1").arg(linha);
    l.nome = l.nome.left(120);
    return l;
}

// A technician has at most one open entry per order from here. If one is already running, say for
// another service of the same order, it is kept and no second one starts, so the same hour is not
// counted twice.
void AbrirApontamento(TDados& d, const TLinhaServico& l, const QDateTime& agora) {
    if (l.tecnico <= 0) return;
    if (Valor(d, QStringLiteral("select 1 from OS_TECNICO where FK_OS = :OS and FK_PESSOA = :P and DATA_FIM is null"),
              {{"OS", l.os}, {"P", l.tecnico}})
            .isValid())
        return;
    Executar(d,
             QStringLiteral("insert into OS_TECNICO (CODIGO, FK_OS, FK_PESSOA, DATA_INICIO, HORA_INICIO, OBSERVACAO) values (:C, :OS, :P, "
                            ":D, :H, :OBS)"),
             {{"C", d.Numerador(QStringLiteral("OS_TECNICO"), QStringLiteral("CODIGO"), QStringLiteral("N"))},
              {"OS", l.os},
              {"P", l.tecnico},
              {"D", agora.date()},
              {"H", agora.time()},
              {"OBS", (QStringLiteral("Serviço: ") + l.nome).left(100)}});
}

// Finds the entry by order and technician, not by line, and takes the newest one still open.
// Without a technician or an open entry there is nothing to close, and the service is finished all
// the same.
void FecharApontamento(TDados& d, const TLinhaServico& l, const QDateTime& agora) {
    if (l.tecnico <= 0) return;
    TConsulta q = Ler(d,
                      QStringLiteral("select first 1 CODIGO, DATA_INICIO, HORA_INICIO from OS_TECNICO where FK_OS = :OS and FK_PESSOA = :P "
                                     "and DATA_FIM is null order by CODIGO desc"),
                      {{"OS", l.os}, {"P", l.tecnico}});
    if (q.Vazia()) return;
    const int codigo = q.Campo("CODIGO").ComoInteiro();
    // Only the first eight characters of the time are parsed, so fractions of a second after them
    // do no harm. If the time cannot be read, Qt takes midnight for a valid date.
    const QDateTime inicio(q.Campo("DATA_INICIO").ComoData(), QTime::fromString(q.Campo("HORA_INICIO").ComoTexto().left(8), QStringLiteral("HH:mm:ss")));
    q.Fechar();
    // From 08:30 to 10:15 is 6300 seconds, stored as 1.75. A missing start, or one later than now
    // after a clock change, gives 0 and not a negative number.
    const double horas = inicio.isValid() ? std::max(0.0, inicio.secsTo(agora) / 3600.0) : 0.0;
    Executar(d, QStringLiteral("update OS_TECNICO set DATA_FIM = :D, HORA_FIM = :H, HORAS = :HR where CODIGO = :C"),
             {{"D", agora.date()}, {"H", agora.time()}, {"HR", Dec(Decimal::DeDouble(horas, 2))}, {"C", codigo}});
}
}  // namespace

// Empty text gives no value, meaning hours not informed, while text that cannot be read gives
// zero. Accepted forms: "1:30" and "130" are 1.5, "2,5" and "2.5" are 2.5, and "12" is twelve
// whole hours.
std::optional<Decimal> LerHoras(const QString& aTexto) {
    const QString t = aTexto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool soDigitos = true;
    for (const QChar c : t) soDigitos = soDigitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qsizetype doisPontos = t.indexOf(QLatin1Char(':'));
    // Up to two characters after the colon are the minutes, and they are not held below 60: "1:75"
    // is 2.25. Both sides must be numbers, so ":30" gives zero. Four places are kept so that
    // minutes survive: "0:20" becomes 0.3333.
    if (doisPontos >= 0) {
        bool okH = false, okM = false;
        const int h = t.left(doisPontos).toInt(&okH);
        const int m = t.mid(doisPontos + 1, 2).toInt(&okM);
        if (okH && okM && h >= 0 && m >= 0) return Decimal::DeDouble(h + m / 60.0, 4);
        return Decimal();
    }
    // With three digits or more the last two are minutes, so "1000" is ten hours. One or two
    // digits fall through and are read as hours below.
    if (soDigitos && t.size() > 2) {
        // Nine digits at most keep the conversion to int in range.
        if (t.size() > 9) return Decimal();
        return Decimal::DeDouble(t.left(t.size() - 2).toInt() + t.right(2).toInt() / 60.0, 4);
    }
    const std::optional<Decimal> v = Decimal::LerDigitado(QString(t).replace(QLatin1Char('.'), QLatin1Char(',')));
    // The same limits are tested in GravarApontamento, which refuses the value with a message
    // instead of turning it into zero.
    if (!v || *v < Decimal() || *v > Decimal(9999999, 0)) return Decimal();
    return *v;
}

// Rounds to whole minutes before splitting, so 0.3333 shows as "00:20" again and 1.9999 as "02:00"
// rather than "01:60". No value shows as empty text, which differs from "00:00".
QString MostrarHoras(const std::optional<Decimal>& aHoras) {
    if (!aHoras) return {};
    const long minutos = std::lround(aHoras->ParaDouble() * 60.0);
    return QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// Zero when a moment is missing or the end is not after the start. From 08:00 to 09:20 gives 1.33.
Decimal HorasEntre(const QDateTime& aInicio, const QDateTime& aFim) {
    if (!aInicio.isValid() || !aFim.isValid() || aFim <= aInicio) return Decimal();
    return Decimal::DeDouble(aInicio.secsTo(aFim) / 3600.0, 2);
}

TPendenciasConclusaoOS PendenciasDaConclusao(TDados& d, int aOS) {
    // One round trip: the three answers are read together, on the same lines.
    TConsulta q = Ler(d,
                      QStringLiteral("select (select count(*) from OS_DETALHE where FK_OS_MASTER = :OS and TIPO = 'S' and SITUACAO = 'A'), "
                                     "(select count(*) from OS_DETALHE where FK_OS_MASTER = :OS and TIPO = 'S' and "
                                     "coalesce(QTD * PRECO, 0) > 0 and coalesce(FK_FUNCIONARIO, 0) = 0), "
                                     "(select list(distinct trim(p.FANTASIA), ', ') from OS_DETALHE d join PESSOA p on p.CODIGO = "
                                     "d.FK_FUNCIONARIO where d.FK_OS_MASTER = :OS and d.TIPO = 'S' and coalesce(d.QTD * d.PRECO, 0) > 0 "
                                     "and coalesce(d.FK_FUNCIONARIO, 0) > 0 and coalesce(p.COMISSAO_PADRAO, 0) = 0) "
                                     "from RDB$DATABASE"),
                      {{"OS", aOS}});
    TPendenciasConclusaoOS p;
    if (q.Vazia()) return p;
    // Services started and not finished; a line whose status is still blank is not counted.
    p.emExecucao = q.Campo(0).ComoInteiro();
    // Only services with a value above zero need a technician, so a free one without a technician
    // is not pending.
    p.semTecnico = q.Campo(1).ComoInteiro();
    // Names, each once, of technicians with paid services on this order but a default commission
    // of zero or null.
    p.tecnicosSemComissao = q.Campo(2).ComoTexto().trimmed();
    return p;
}

// A forecast for display that saves nothing: each technician's services times the default
// commission, after the order's discount on services.
QString TextoComissaoPrevista(TDados& d, int aOS) {
    try {
        TConsulta t = Ler(d, QStringLiteral("select coalesce(SUBTOTAL_SERVICOS, 0) SUB, coalesce(TOTAL_SERVICOS, 0) TOT from OS_MASTER where CODIGO = :OS"),
                          {{"OS", aOS}});
        const double sub = t.Vazia() ? 0 : t.Campo("SUB").ComoDecimal().ParaDouble();
        // The order's own discount or surcharge is spread over the lines in proportion: a subtotal
        // of 200 and a total of 180 give 0.9. Without a subtotal the factor is 1, which also
        // avoids dividing by zero.
        const double fator = sub > 0 ? t.Campo("TOT").ComoDecimal().ParaDouble() / sub : 1.0;
        t.Fechar();
        TConsulta q = Ler(d,
                          QStringLiteral("select p.FANTASIA, coalesce(p.COMISSAO_PADRAO, 0) PERC, sum(coalesce(d.TOTAL, d.QTD * d.PRECO)) BASE "
                                         "from OS_DETALHE d join PESSOA p on p.CODIGO = d.FK_FUNCIONARIO where d.FK_OS_MASTER = :OS and "
                                         "d.TIPO = 'S' and coalesce(d.FK_FUNCIONARIO, 0) > 0 group by p.FANTASIA, p.COMISSAO_PADRAO having "
                                         "sum(coalesce(d.TOTAL, d.QTD * d.PRECO)) > 0"),
                          {{"OS", aOS}});
        double soma = 0;
        QStringList partes;
        // Percent times base is an amount in cents, which is why whole-number rounding fits: 10
        // percent on 150 with factor 0.9 gives 1350, that is, 13.50. Each technician is rounded
        // before adding, so the total agrees with the parts shown.
        for (q.Primeiro(); !q.Eof(); q.Proximo()) {
            // The product is rounded to a whole number (halves to even), then divided by 100.
            const double valor = std::nearbyint(q.Campo("PERC").ComoDecimal().ParaDouble() * q.Campo("BASE").ComoDecimal().ParaDouble() * fator) / 100.0;
            soma += valor;
            partes << q.Campo("FANTASIA").ComoTexto().trimmed() + QStringLiteral(": R$ ") + Dinheiro(valor);
        }
        if (partes.isEmpty()) return QStringLiteral("Comissão prevista: (nenhum serviço com técnico atribuído)");
        return QStringLiteral("Comissão prevista na conclusão: R$ ") + Dinheiro(soma) + QStringLiteral("   |   ") + partes.join(QStringLiteral("   "));
    } catch (const std::exception&) {
        // A failed read leaves the text empty instead of raising an error.
        return {};
    }
}

// A line that does not exist gives a blank status, the same as one not yet started.
QString SituacaoDoServico(TDados& d, int aLinha) { return LerLinha(d, aLinha).situacao; }
bool LinhaTemTecnico(TDados& d, int aLinha) { return LerLinha(d, aLinha).tecnico > 0; }

// Starts a blank line or restarts a finished one. The technician is required because the time
// entry is opened in that name.
bool IniciarServico(TDados& d, int aLinha, QString& oMsg) {
    const TLinhaServico l = LerLinha(d, aLinha);
    if (!l.servico) {
        oMsg = QStringLiteral("Escolha uma linha de serviço.");
        return false;
    }
    if (l.tecnico <= 0) {
        oMsg = QStringLiteral("Escolha o TÉCNICO da linha antes de iniciar o serviço.\r\nÉ ele quem aponta as horas e recebe a comissão · "
                              "preencha a coluna Técnico do grid.");
        return false;
    }
    if (l.situacao == QLatin1String("A")) {
        oMsg = QStringLiteral("Este serviço já está em andamento.");
        return false;
    }
    // A restart changes only the status: the date and time of the first start stay, and those of
    // the last finish remain until the next finish replaces them.
    const bool reinicio = l.situacao == QLatin1String("F");
    const QDateTime agora = Relogio::Agora();
    // Status, event and time entry succeed or fail together, so an error in the time entry also
    // takes back the start.
    oMsg = EmUmaGravacao(d, [&] {
        if (reinicio)
            Executar(d, QStringLiteral("update OS_DETALHE set SITUACAO = 'A' where CODIGO = :C and SITUACAO = 'F'"), {{"C", aLinha}});
        else
            Executar(d,
                     QStringLiteral("update OS_DETALHE set SITUACAO = 'A', DATA_INICIO = :D, HORA_INICIO = :H where CODIGO = :C and "
                                    "coalesce(SITUACAO, '') = ''"),
                     {{"D", agora.date()}, {"H", agora.time()}, {"C", aLinha}});
        TOSController::GravarEvento(d, l.os, QStringLiteral("SERVICO"),
                                    (reinicio ? QStringLiteral("Serviço reiniciado: ") : QStringLiteral("Serviço iniciado: ")) + l.nome);
        // A restart opens a new entry when finishing closed the previous one, so the pause in
        // between is not counted as work.
        AbrirApontamento(d, l, agora);
    });
    if (!oMsg.isEmpty()) return false;
    oMsg = reinicio ? QStringLiteral("Serviço Reiniciado com Sucesso!") : QStringLiteral("Serviço Iniciado com Sucesso!");
    return true;
}

// Only a running service can be finished. A line that was finished before must be restarted first.
bool FinalizarServico(TDados& d, int aLinha, QString& oMsg) {
    const TLinhaServico l = LerLinha(d, aLinha);
    if (!l.servico || l.situacao != QLatin1String("A")) {
        oMsg = QStringLiteral("Só um serviço em andamento pode ser finalizado.");
        return false;
    }
    // One instant serves the line's end and the time entry's end, so the two records agree.
    const QDateTime agora = Relogio::Agora();
    oMsg = EmUmaGravacao(d, [&] {
        Executar(d,
                 QStringLiteral("update OS_DETALHE set SITUACAO = 'F', DATA_TERMINO = :D, HORA_TERMINO = :H where CODIGO = :C and SITUACAO = 'A'"),
                 {{"D", agora.date()}, {"H", agora.time()}, {"C", aLinha}});
        TOSController::GravarEvento(d, l.os, QStringLiteral("SERVICO"), QStringLiteral("Serviço finalizado: ") + l.nome);
        FecharApontamento(d, l, agora);
    });
    if (!oMsg.isEmpty()) return false;
    oMsg = QStringLiteral("Serviço Finalizado com Sucesso!");
    return true;
}

// Zero takes the technician off the line, stored as null; a negative code or one not in PESSOA is
// refused. On success oMsg stays empty.
bool DefinirTecnicoDaLinha(TDados& d, int aLinha, int aTecnico, QString& oMsg) {
    const TLinhaServico l = LerLinha(d, aLinha);
    if (!l.servico) {
        oMsg = QStringLiteral("Escolha uma linha de serviço.");
        return false;
    }
    if (aTecnico < 0 || (aTecnico > 0 && !Valor(d, QStringLiteral("select 1 from PESSOA where CODIGO = :P"), {{"P", aTecnico}}).isValid())) {
        oMsg = QStringLiteral("Informe o codigo do tecnico (cadastro de Pessoas com a flag Tecnico)!");
        return false;
    }
    oMsg = EmUmaGravacao(d, [&] {
        Executar(d, QStringLiteral("update OS_DETALHE set FK_FUNCIONARIO = :T where CODIGO = :C"),
                 {{"T", aTecnico > 0 ? QVariant(aTecnico) : QVariant()}, {"C", aLinha}});
    });
    return oMsg.isEmpty();
}

// Left joins keep services that have no product or no technician. The description comes from the
// product first, then from the line's own texts.
QList<TServicoOS> ServicosDaOS(TDados& d, int aOS) {
    QList<TServicoOS> r;
    TConsulta q = Ler(d,
                      QStringLiteral("select D.CODIGO, coalesce(D.FK_FUNCIONARIO, 0) TEC, D.SITUACAO, coalesce(P.DESCRICAO, D.DISCRIMINACAO, "
                                     "D.NOME) DESCRICAO, T.FANTASIA, D.DATA_INICIO, D.HORA_INICIO, D.DATA_TERMINO, D.HORA_TERMINO from "
                                     "OS_DETALHE D left join PRODUTO P on P.CODIGO = D.FK_PRODUTO left join PESSOA T on T.CODIGO = "
                                     "D.FK_FUNCIONARIO where D.FK_OS_MASTER = :OS and D.TIPO = 'S' order by D.CODIGO"),
                      {{"OS", aOS}});
    // Reads from the row the cursor is on, so it is valid only inside the loop. Without a date the
    // moment is invalid, which is how a service not started or not finished is told apart.
    const auto momento = [&](const char* data, const char* hora) {
        const QDate dt = q.Campo(QLatin1String(data)).ComoData();
        return dt.isValid() ? QDateTime(dt, QTime::fromString(q.Campo(QLatin1String(hora)).ComoTexto().left(8), QStringLiteral("HH:mm:ss")))
                            : QDateTime();
    };
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TServicoOS s;
        s.linha = q.Campo("CODIGO").ComoInteiro();
        s.tecnico = q.Campo("TEC").ComoInteiro();
        s.situacao = q.Campo("SITUACAO").ComoTexto().trimmed();
        s.descricao = q.Campo("DESCRICAO").ComoTexto().trimmed();
        s.nomeTecnico = q.Campo("FANTASIA").ComoTexto().trimmed();
        s.inicio = momento("DATA_INICIO", "HORA_INICIO");
        s.termino = momento("DATA_TERMINO", "HORA_TERMINO");
        r << s;
    }
    return r;
}

// The entry passed in is changed: its hours may be recalculated, and a new one receives its code.
bool GravarApontamento(TDados& d, TApontamentoOS& a, QString& oMsg) {
    if (a.tecnico < 1) {
        oMsg = QStringLiteral("Informe o codigo do tecnico (cadastro de Pessoas com a flag Tecnico)!");
        return false;
    }
    if (a.observacao.size() > 200) {
        oMsg = QStringLiteral("A observação tem no máximo 200 caracteres.");
        return false;
    }
    // Two valid moments in the right order win over typed hours: 13:00 to 14:30 saves 1.50 even if
    // 2 was typed. With one missing or reversed, the typed hours stand.
    if (a.inicio.isValid() && a.fim.isValid() && a.fim > a.inicio) a.horas = HorasEntre(a.inicio, a.fim);
    if (a.horas && (*a.horas < Decimal() || *a.horas > Decimal(9999999, 0))) {
        oMsg = QStringLiteral("Horas fora do permitido.");
        return false;
    }
    if (!Valor(d, QStringLiteral("select 1 from PESSOA where CODIGO = :P"), {{"P", a.tecnico}}).isValid()) {
        oMsg = QStringLiteral("Informe o codigo do tecnico (cadastro de Pessoas com a flag Tecnico)!");
        return false;
    }
    // An invalid moment is stored as null in both columns, date and time.
    const auto data = [](const QDateTime& m) { return m.isValid() ? QVariant(m.date()) : QVariant(); };
    const auto hora = [](const QDateTime& m) { return m.isValid() ? QVariant(m.time()) : QVariant(); };
    // Missing hours are stored as null, not as zero, so Apontamentos can tell the two apart when
    // it reads them back.
    const QVariant horas = a.horas ? Dec(a.horas->Arredondado(2)) : QVariant();
    oMsg = EmUmaGravacao(d, [&] {
        if (a.codigo <= 0) {
            a.codigo = d.Numerador(QStringLiteral("OS_TECNICO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
            Executar(d,
                     QStringLiteral("insert into OS_TECNICO (CODIGO, FK_OS, FK_PESSOA, DATA_INICIO, HORA_INICIO, DATA_FIM, HORA_FIM, HORAS, "
                                    "OBSERVACAO) values (:C, :OS, :P, :DI, :HI, :DF, :HF, :HR, :OBS)"),
                     {{"C", a.codigo}, {"OS", a.os}, {"P", a.tecnico}, {"DI", data(a.inicio)}, {"HI", hora(a.inicio)}, {"DF", data(a.fim)},
                      {"HF", hora(a.fim)}, {"HR", horas}, {"OBS", TextoOuNulo(a.observacao.trimmed())}});
        } else {
            // The order is part of the condition, so a code that belongs to another order changes
            // nothing.
            Executar(d,
                     QStringLiteral("update OS_TECNICO set FK_PESSOA = :P, DATA_INICIO = :DI, HORA_INICIO = :HI, DATA_FIM = :DF, HORA_FIM = "
                                    ":HF, HORAS = :HR, OBSERVACAO = :OBS where CODIGO = :C and FK_OS = :OS"),
                     {{"C", a.codigo}, {"OS", a.os}, {"P", a.tecnico}, {"DI", data(a.inicio)}, {"HI", hora(a.inicio)}, {"DF", data(a.fim)},
                      {"HF", hora(a.fim)}, {"HR", horas}, {"OBS", TextoOuNulo(a.observacao.trimmed())}});
        }
    });
    return oMsg.isEmpty();
}

namespace {
// Turns a typed date and time into one moment. Both blank is accepted and gives an invalid moment;
// a date alone means midnight; a time alone is refused, since it belongs to no day. The label in
// qual tells the user which pair is wrong.
bool LerMomento(const QString& data, const QString& hora, const QDate& hoje, const QString& qual, QDateTime& oMomento,
                QString& oMsg) {
    QDate dt;
    QTime hr;
    QString erro;
    if (!LerDataAgendaOS(data, hoje, dt, erro) || !LerHoraAgendaOS(hora, hr, erro)) {
        oMsg = qual + QStringLiteral(": ") + erro;
        return false;
    }
    if (!dt.isValid() && hr.isValid()) {
        oMsg = QStringLiteral("Informe a data de ") + qual.toLower() + QStringLiteral(" antes da hora.");
        return false;
    }
    oMomento = dt.isValid() ? QDateTime(dt, hr.isValid() ? hr : QTime(0, 0)) : QDateTime();
    return true;
}
}  // namespace

// Turns the typed texts into an entry without touching the database. The entry is filled only
// after every check has passed, so a refusal leaves it as it was; its code and order are the
// caller's to set.
bool LerHorasDigitadas(const THorasDigitadas& t, const QDate& hoje, TApontamentoOS& a, QString& oMsg) {
    oMsg.clear();
    const QString codigo = t.tecnico.trimmed();
    // Only the digits 0 to 9 and at most nine of them, so the conversion below cannot fail or
    // overflow.
    bool ok = !codigo.isEmpty() && codigo.size() <= 9;
    for (const QChar c : codigo) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!ok) {
        oMsg = QStringLiteral("Informe o codigo do tecnico (cadastro de Pessoas com a flag Tecnico)!");
        return false;
    }
    QDateTime inicio, fim;
    // The start is read first and a problem there hides one in the end, so the user sees one
    // message at a time.
    if (!LerMomento(t.dataInicio, t.horaInicio, hoje, QStringLiteral("Início"), inicio, oMsg) ||
        !LerMomento(t.dataFim, t.horaFim, hoje, QStringLiteral("Fim"), fim, oMsg))
        return false;
    a.tecnico = codigo.toInt();
    a.inicio = inicio;
    a.fim = fim;
    a.horas = LerHoras(t.horas);
    a.observacao = t.observacao;
    return true;
}

// Lists the order's time entries in the order of their codes. An entry whose person is no longer
// found still appears, with a blank name.
QList<TApontamentoOS> Apontamentos(TDados& d, int aOS) {
    QList<TApontamentoOS> r;
    TConsulta q = Ler(d,
                      QStringLiteral("select T.CODIGO, T.FK_PESSOA, T.DATA_INICIO, T.HORA_INICIO, T.DATA_FIM, T.HORA_FIM, T.HORAS, "
                                     "T.OBSERVACAO, P.FANTASIA TECNICO from OS_TECNICO T left join PESSOA P on P.CODIGO = T.FK_PESSOA "
                                     "where T.FK_OS = :OS order by T.CODIGO"),
                      {{"OS", aOS}});
    const auto momento = [&](const char* data, const char* hora) {
        const QDate dt = q.Campo(QLatin1String(data)).ComoData();
        if (!dt.isValid()) return QDateTime();
        return QDateTime(dt, QTime::fromString(q.Campo(QLatin1String(hora)).ComoTexto().left(8), QStringLiteral("HH:mm:ss")));
    };
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TApontamentoOS a;
        a.codigo = q.Campo("CODIGO").ComoInteiro();
        a.os = aOS;
        a.tecnico = q.Campo("FK_PESSOA").ComoInteiro();
        a.inicio = momento("DATA_INICIO", "HORA_INICIO");
        a.fim = momento("DATA_FIM", "HORA_FIM");
        // Null hours stay without a value, so MostrarHoras leaves them empty instead of showing
        // "00:00".
        if (!q.Campo("HORAS").EhNulo()) a.horas = q.Campo("HORAS").ComoDecimal();
        a.observacao = q.Campo("OBSERVACAO").ComoTexto().trimmed();
        a.nomeTecnico = q.Campo("TECNICO").ComoTexto().trimmed();
        r << a;
    }
    return r;
}

// Lists the active fields of the order's type, each with the value stored for this order. An order
// without a type, or with one below 1, uses type 1.
QList<TCampoExtraOS> CamposExtras(TDados& d, int aOS) {
    const int tipo = std::max(1, InteiroDe(Valor(d, QStringLiteral("select coalesce(FK_OS_TIPO, 1) from OS_MASTER where CODIGO = :OS"),
                                                 {{"OS", aOS}}, 1)));
    TConsulta q = Ler(d,
                      QStringLiteral("SELECT C.CODIGO, C.ROTULO, C.NOME, C.TIPO_DADO, C.OBRIGATORIO, C.LISTA_VALORES FROM OS_TIPO_CAMPO C "
                                     "WHERE C.FK_OS_TIPO = :TIPO AND COALESCE(C.ATIVO,'S') = 'S' ORDER BY C.ORDEM, C.CODIGO"),
                      {{"TIPO", tipo}});
    QList<TCampoExtraOS> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TCampoExtraOS c;
        c.id = q.Campo("CODIGO").ComoInteiro();
        c.tipoDado = q.Campo("TIPO_DADO").ComoTexto().trimmed().toUpper();
        c.rotulo = q.Campo("ROTULO").ComoTexto().trimmed();
        if (c.rotulo.isEmpty()) c.rotulo = q.Campo("NOME").ComoTexto().trimmed();
        c.obrigatorio = q.Campo("OBRIGATORIO").ComoTexto().trimmed().toUpper() == QLatin1String("S");
        if (c.tipoDado == QLatin1String("L")) {
            // The blank option comes first so the field can be left or made empty. Empty pieces of
            // the list are dropped: "A; B;;C" offers blank, A, B and C.
            c.opcoes << QString();
            for (const QString& o : q.Campo("LISTA_VALORES").ComoTexto().split(QLatin1Char(';')))
                if (!o.trimmed().isEmpty()) c.opcoes << o.trimmed();
        }
        r << c;
    }
    // The field list is closed before the loop below reads each value with a query of its own.
    q.Fechar();
    for (TCampoExtraOS& c : r) {
        c.valor = TOSController::ValorEAV(d, aOS, c.id);
        // A stored value that has since left the list is added back as an option, so it can still
        // be shown for this order.
        if (c.tipoDado == QLatin1String("L") && !c.valor.trimmed().isEmpty() && !c.opcoes.contains(c.valor.trimmed())) c.opcoes << c.valor.trimmed();
    }
    return r;
}

// All lengths are checked before the first write, which is what makes the words "Nada foi gravado"
// true. The values are then saved in one transaction, so an error in one field keeps none of them.
bool GravarCamposExtras(TDados& d, int aOS, const QList<TCampoExtraOS>& aCampos, QString& oMsg) {
    for (const TCampoExtraOS& c : aCampos)
        if (c.valor.trimmed().size() > 200) {
            oMsg = QStringLiteral("O campo \"%1\" tem no máximo 200 caracteres. Nada foi gravado.").arg(c.rotulo);
            return false;
        }
    oMsg = EmUmaGravacao(d, [&] {
        for (const TCampoExtraOS& c : aCampos) TOSController::SalvarValorEAV(d, aOS, c.id, c.tipoDado, c.valor);
    });
    return oMsg.isEmpty();
}

// Names the first required field still blank, in the order of the list given, or returns empty
// text when none is. Spaces alone do not count as filled.
QString CampoObrigatorioVazio(const QList<TCampoExtraOS>& aCampos) {
    for (const TCampoExtraOS& c : aCampos)
        if (c.obrigatorio && c.valor.trimmed().isEmpty())
            return QStringLiteral("Preencha o campo \"%1\" (aba Campos Extras) antes de finalizar!").arg(c.rotulo);
    return {};
}
}  // namespace ExecucaoOS
