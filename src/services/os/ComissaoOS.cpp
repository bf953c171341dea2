// Technicians' commission payables (CPAGAR rows whose DOC starts with
// "OSCOM") and the agenda's double bookings.
#include "services/OSController.h"

#include "registers/Moeda.h"
#include "services/os/BancoOS.h"

using namespace BancoOS;

namespace {
const QString kPrefixo = QStringLiteral("OSCOM");
}  // namespace

bool TOSController::ComissaoPagaDaOS(TDados& d, int aOS) {
    try {
        return InteiroDe(Valor(d,
                               QStringLiteral("select count(*) N from CPAGAR where FK_OS = :OS and DOC starting with :P and "
                                              "coalesce(VLPAGO,0) > 0"),
                               {{"OS", aOS}, {"P", kPrefixo}}, 0)) > 0;
    } catch (const std::exception&) {
        return false;
    }
}

void TOSController::ApagarComissaoAbertaOS(TDados& d, int aOS) {
    Executar(d,
             QStringLiteral("delete from CPAGAR where FK_OS = :OS and DOC starting with :P and coalesce(VLPAGO,0) = 0"),
             {{"OS", aOS}, {"P", kPrefixo}});
}

Decimal TOSController::EscreverComissaoOS(TDados& d, int aOS) {
    TConsulta os = Ler(d,
                       QStringLiteral("select FK_EMPRESA, coalesce(SUBTOTAL_SERVICOS,0) SUB, coalesce(TOTAL_SERVICOS,0) TOT "
                                      "from OS_MASTER where CODIGO = :OS"),
                       {{"OS", aOS}});
    if (os.Vazia()) throw Excecao(QStringLiteral("OS nao encontrada."));
    const int empresa = os.Campo(0).ComoInteiro();
    const Decimal sub = os.Campo(1).ComoDecimal(), tot = os.Campo(2).ComoDecimal();
    ApagarComissaoAbertaOS(d, aOS);
    TConsulta tecnicos = Ler(
        d,
        QStringLiteral("select D.FK_FUNCIONARIO, max(P.FANTASIA) FANTASIA, max(coalesce(P.COMISSAO_PADRAO,0)) PERC, "
                       "sum(coalesce(D.TOTAL, D.QTD * D.PRECO)) BASE from OS_DETALHE D join PESSOA P on P.CODIGO = "
                       "D.FK_FUNCIONARIO where D.FK_OS_MASTER = :OS and D.TIPO = 'S' and D.FK_FUNCIONARIO > 0 group by "
                       "D.FK_FUNCIONARIO having sum(coalesce(D.TOTAL, D.QTD * D.PRECO)) > 0 order by D.FK_FUNCIONARIO"),
        {{"OS", aOS}});
    Decimal total(0, 2);
    for (tecnicos.Primeiro(); !tecnicos.Eof(); tecnicos.Proximo()) {
        const Decimal perc = tecnicos.Campo(2).ComoDecimal(), base = tecnicos.Campo(3).ComoDecimal();
        if (perc <= Decimal()) continue;
        // base x (total / subtotal) x percent / 100, divided once at the end
        // so the discount factor is never rounded on the way.
        const Decimal valor = sub > Decimal() ? (base * perc * tot).Dividido(sub * Decimal::DeInteiro(100), 2)
                                              : (base * perc).Dividido(Decimal::DeInteiro(100), 2);
        if (valor <= Decimal()) continue;
        const int codigo = d.Numerador(QStringLiteral("CPAGAR"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        const QString historico = (QStringLiteral("COMISSAO OS No.") + QString::number(aOS) + QStringLiteral(" - ") +
                                   tecnicos.Campo(1).ComoTexto().trimmed())
                                      .left(50);
        Executar(d,
                 QStringLiteral("insert into CPAGAR (CODIGO, DATA, DTVENCIMENTO, FKFORNECE, DOC, VALOR, VL_RESTANTE, VLPAGO, "
                                "HISTORICO, SITUACAO, FKEMPRESA, FK_USUARIO, FK_OS) values (:C, CURRENT_DATE, CURRENT_DATE, "
                                ":F, :DOC, :V, :V2, 0, :H, 'A', :E, :U, :OS)"),
                 {{"C", codigo},
                  {"F", tecnicos.Campo(0).ComoInteiro()},
                  {"DOC", kPrefixo + QString::number(aOS)},
                  {"V", Dec(valor)},
                  {"V2", Dec(valor)},
                  {"H", historico},
                  {"E", empresa},
                  {"U", d.idUsuario},
                  {"OS", aOS}});
        total += valor;
    }
    if (total > Decimal())
        GravarEvento(d, aOS, QStringLiteral("FINANCEIRO"),
                     QStringLiteral("Comissao de tecnicos lancada: R$ ") + MoedaComMilhar(total));
    return total;
}

bool TOSController::LancarComissaoOS(TDados& d, int aOS, QString& oMsg) {
    oMsg.clear();
    const QString falha = QStringLiteral("Falha ao lancar comissao da OS ") + QString::number(aOS) + QStringLiteral(": ");
    try {
        const QVariant sit =
            Valor(d, QStringLiteral("select coalesce(SITUACAO,'A') from OS_MASTER where CODIGO = :OS"), {{"OS", aOS}});
        if (!sit.isValid()) {
            oMsg = QStringLiteral("OS nao encontrada.");
            return false;
        }
        const QString s = TextoDe(sit);
        if (s != SituacaoOS::Concluida && s != SituacaoOS::Faturada) {
            oMsg = QStringLiteral("Comissao so e lancada para OS concluida.");
            return false;
        }
    } catch (const std::exception& e) {
        oMsg = falha + MensagemDaExcecao(e);
        return false;
    }
    d.Transacao.Iniciar();
    try {
        EscreverComissaoOS(d, aOS);
        d.Transacao.Commit();
        return true;
    } catch (const std::exception& e) {
        DesfazerNivel(d.Transacao);
        oMsg = falha + MensagemDaExcecao(e);
        return false;
    }
}

bool TOSController::EstornarComissaoAbertaOS(TDados& d, int aOS) {
    try {
        d.Transacao.Iniciar();
        ApagarComissaoAbertaOS(d, aOS);
        d.Transacao.Commit();
        return true;
    } catch (const std::exception&) {
        DesfazerNivel(d.Transacao);
        return false;
    }
}

bool TOSController::ConflitoAgenda(TDados& d, int aOS, int aTecnico, const QDate& aData, const QTime& aHora,
                                   QString& oMsg) {
    oMsg.clear();
    if (aTecnico <= 0 || !aData.isValid() || !aHora.isValid()) return false;
    try {
        TConsulta q = Ler(d,
                          QStringLiteral("select first 1 M.CODIGO, M.NOME from OS_MASTER M where M.CODIGO <> :OS and "
                                         "M.FK_TECNICO_AGENDA = :T and M.DATA_AGENDADA = :D and coalesce(M.SITUACAO,'A') not "
                                         "in ('C','F','I') and M.HORA_AGENDADA is not null and abs(datediff(minute from "
                                         "M.HORA_AGENDADA to cast(:HR as time))) < 60 order by M.HORA_AGENDADA"),
                          {{"OS", aOS}, {"T", aTecnico}, {"D", aData}, {"HR", aHora}});
        if (q.Vazia()) return false;
        oMsg = QStringLiteral("Este tecnico ja tem a OS ") + q.Campo(0).ComoTexto() + QStringLiteral(" (") +
               q.Campo(1).ComoTexto().trimmed() + QStringLiteral(") agendada em ") +
               aData.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" proximo a este horario.");
        return true;
    } catch (const std::exception&) {
        oMsg.clear();
        return false;
    }
}
