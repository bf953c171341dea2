// The recipient's manifest events of TNotasRecebidas: one note, or every
// note still waiting for acceptance.
#include "purchases/manifesto/NotasRecebidas.h"

#include "core/data/Formatacao.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/DmNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EventoNFe.h"

namespace {
const QString kArea = QStringLiteral("Manifesto");

QString Letra(TTipoEventoNFe tipo) {
    switch (tipo) {
    case TTipoEventoNFe::ConfirmacaoOperacao: return QStringLiteral("M");
    case TTipoEventoNFe::CienciaEmissao: return QStringLiteral("A");
    case TTipoEventoNFe::DesconhecimentoOperacao: return QStringLiteral("D");
    case TTipoEventoNFe::OperacaoNaoRealizada: return QStringLiteral("N");
    default: return {};
    }
}

QString Plural(int n, const QString& um, const QString& varios) { return n == 1 ? um : varios.arg(n); }
}  // namespace

bool TNotasRecebidas::Manifestar(int codigo, TTipoEventoNFe tipo, bool emLote) {
    m_resultado = TResultadoManifesto::rmNenhum;
    m_motivo.clear();
    const TLinha linha = Linha(codigo);
    const QString descricao = linha.achou ? QStringLiteral("nota %1 | %2 | chave %3 | NSU %4").arg(linha.numero, linha.nome, linha.chave, linha.nsu)
                                          : QStringLiteral("(nenhuma nota selecionada)");
    LogPasso(kArea, QStringLiteral("preparando a manifestacao"), descricao);
    try {
        m_nfe.PrepararEventosDoDestinatario();
    } catch (const std::exception& ex) {
        const QString msg = MensagemDaExcecao(ex);
        LogErro(kArea, QStringLiteral("falha ao preparar o envio"), QStringLiteral("%1 | %2").arg(ClasseDaExcecao(ex), msg));
        m_resultado = TResultadoManifesto::rmParou;
        m_motivo = QString::fromUtf8("não foi possível preparar o envio: ") + msg;
        if (!emLote)
            MostrarErro(QStringLiteral("Falha"), QStringLiteral("Nao foi possivel preparar o envio da manifestacao:\r\n\r\n") + msg +
                                                      "\r\n\r\n" + QStringLiteral("Nada foi registrado."));
        return false;
    }
    const QString letra = Letra(tipo);
    if (letra.isEmpty()) {
        m_resultado = TResultadoManifesto::rmParou;
        m_motivo = QString::fromUtf8("tipo de manifestação não suportado");
        if (!emLote) Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Tipo de manifestacao nao suportado."));
        return false;
    }
    TEventoNFe e;
    e.tipo = tipo;
    e.chNFe = SoAlfanumericoMaiusculo(linha.chave).trimmed();
    e.dhEvento = Relogio::Agora();
    e.nSeqEvento = 1;
    TRespostaSefaz r;
    try {
        auto q = d.ConsultaDoConfirmado(QStringLiteral("select CNPJ from EMPRESA where CODIGO = :E"));
        q->Param("E").ComoInteiro(d.idEmpresa);
        q->Abrir();
        e.CNPJ = SoAlfanumericoMaiusculo(q->Vazia() ? QString() : q->Campo("CNPJ").ComoTexto()).trimmed();
        LogPasso(kArea, QStringLiteral("enviando evento de manifestacao"), QStringLiteral("%1 | chave %2").arg(EventoNFe::Descricao(tipo), e.chNFe));
        r = m_nfe.EnviarEventosDoDestinatario({e});
    } catch (const std::exception& ex) {
        const QString msg = QString::fromUtf8(ex.what());
        LogErro(kArea, QStringLiteral("excecao ao enviar o evento"), QStringLiteral("%1 | chave %2 | %3").arg(EventoNFe::Descricao(tipo), e.chNFe, msg));
        m_resultado = TResultadoManifesto::rmParou;
        m_motivo = QString::fromUtf8("não foi possível enviar a manifestação: ") + msg;
        if (!emLote)
            MostrarErro(QStringLiteral("Falha"), QStringLiteral("Nao foi possivel enviar a manifestacao:\r\n\r\n") + msg + "\r\n\r\n" +
                                                      QStringLiteral("Nada foi registrado."));
        return false;
    }
    if (r.cStat != 128 && r.eventos.empty()) {
        LogErro(kArea, QStringLiteral("lote do evento nao processado"), e.chNFe);
        m_resultado = TResultadoManifesto::rmParou;
        m_motivo = QString::fromUtf8("a SEFAZ não processou o lote do evento");
        if (!emLote)
            Avisar(QString::fromUtf8("Atenção"), QStringLiteral("A SEFAZ nao processou o lote do evento.\r\nNada foi registrado. Tente novamente."));
        return false;
    }
    int cStat = 0;
    QString texto = QStringLiteral("a SEFAZ nao devolveu o resultado do evento"), protocolo;
    if (!r.eventos.empty()) {
        cStat = r.eventos.front().protocolo.cStat;
        texto = QStringLiteral("%1 - %2").arg(cStat).arg(r.eventos.front().protocolo.xMotivo);
        protocolo = r.eventos.front().protocolo.nProt;
    }
    auto gravar = [&](QString& erro) {
        try {
            GravarSituacao(codigo, letra);
            return true;
        } catch (const std::exception& ex) {
            erro = QString::fromUtf8(ex.what());
            return false;
        }
    };
    if (cStat == 135 || cStat == 136 || cStat == 155) {
        LogInfo(kArea, QStringLiteral("evento aceito pela SEFAZ"), QStringLiteral("%1 | %2 | %3 | protocolo %4").arg(letra, descricao, texto, protocolo));
        QString erro;
        if (!gravar(erro)) {
            LogErro(kArea, QStringLiteral("SEFAZ ACEITOU mas o sistema NAO gravou"), QStringLiteral("%1 | protocolo %2 | %3 | %4").arg(letra, protocolo, descricao, erro));
            m_resultado = TResultadoManifesto::rmParou;
            m_motivo = QStringLiteral("a SEFAZ registrou o aceite (protocolo ") + protocolo + QString::fromUtf8("), mas o sistema não gravou a situação: ") +
                       erro + QString::fromUtf8(". Aceite esta nota de novo: a SEFAZ responde que o aceite já existe (573) e o sistema grava.");
            if (!emLote)
                MostrarErro(QStringLiteral("Falha"), QStringLiteral("A SEFAZ registrou a manifestacao (protocolo ") + protocolo +
                                                          QStringLiteral("), mas o sistema nao conseguiu gravar a situacao desta nota:") + "\r\n\r\n" + erro +
                                                          "\r\n\r\n" + QString::fromUtf8("Manifeste de novo: a SEFAZ vai responder que a manifestação já existe (573) e o sistema grava a situação. Se não gravar, chame o suporte com o log de hoje."));
            return true;
        }
        m_resultado = cStat == 136 ? TResultadoManifesto::rmNaoVinculada : TResultadoManifesto::rmAceita;
        m_motivo = texto;
        LogInfo(kArea, QStringLiteral("situacao gravada no sistema"), QStringLiteral("SITUACAO=%1 | protocolo %2").arg(letra, protocolo));
        if (cStat == 136 && !emLote)
            Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Evento registrado, mas ainda NAO vinculado a NF-e na SEFAZ (cStat 136).\r\nO XML pode demorar para ficar disponivel."));
        return true;
    }
    if (cStat == 573) {
        LogAviso(kArea, QStringLiteral("evento JA REGISTRADO na SEFAZ (573), gravado como feito"), QStringLiteral("%1 | %2 | %3").arg(letra, descricao, texto));
        QString erro;
        if (!gravar(erro)) {
            LogErro(kArea, QStringLiteral("SEFAZ JA TINHA o evento (573) mas o sistema NAO gravou"), erro);
            m_resultado = TResultadoManifesto::rmParou;
            m_motivo = QString::fromUtf8("a SEFAZ já tinha o aceite registrado (573), mas o sistema não gravou a situação: ") + erro;
            if (!emLote)
                MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("A SEFAZ já tinha esta manifestação registrada (573), mas o sistema não conseguiu gravar a situação desta nota:\r\n\r\n") +
                                                          erro + "\r\n\r\n" + QString::fromUtf8("Tente de novo. Se não gravar, chame o suporte com o log de hoje."));
            return false;
        }
        m_resultado = TResultadoManifesto::rmJaRegistrada;
        m_motivo = texto;
        LogInfo(kArea, QStringLiteral("situacao gravada no sistema"), QStringLiteral("SITUACAO=%1 | registro anterior na SEFAZ (573)").arg(letra));
        if (!emLote)
            Avisar(QString::fromUtf8("Manifestação já registrada"),
                   QString::fromUtf8("A SEFAZ já tinha esta manifestação registrada para a sua empresa (573 - duplicidade de evento). Ela foi "
                                     "feita antes, por este ou por outro sistema com o certificado da empresa, como o do escritório de "
                                     "contabilidade.\r\n\r\n") +
                       (letra == QLatin1String("M") || letra == QLatin1String("A")
                            ? QString::fromUtf8("A nota foi marcada como manifestada aqui, e o F6 · Gerar fica liberado para baixar o XML e lançar a compra.")
                            : QString::fromUtf8("A nota foi marcada aqui com essa mesma manifestação.")));
        return true;
    }
    LogErro(kArea, QStringLiteral("evento REJEITADO pela SEFAZ"), QStringLiteral("%1 | %2 | %3").arg(letra, descricao, texto));
    m_resultado = cStat == 656 ? TResultadoManifesto::rmParou : TResultadoManifesto::rmRecusada;
    m_motivo = texto;
    if (!emLote)
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("A SEFAZ REJEITOU a manifestacao desta nota:\r\n\r\n") + texto + "\r\n\r\n" +
                                                 QStringLiteral("Chave: ") + e.chNFe);
    return false;
}

void TNotasRecebidas::AceitarTodas(const std::vector<int>& codigos) {
    std::vector<TLinha> esperando;
    for (int c : codigos) {
        TLinha l = Linha(c);
        if (l.achou && (l.situacao == QLatin1String("P") || l.situacao == QLatin1String("A"))) esperando.push_back(l);
    }
    const int n = static_cast<int>(esperando.size());
    LogInfo(kArea, QStringLiteral("aceite de todas as notas da lista escolhido"), QStringLiteral("%1 nota(s) a aceitar").arg(n));
    const QDateTime inicio = LogInicio(kArea, QStringLiteral("aceite em lote"));
    int enviadas = 0, aceitas = 0, semVinculo = 0, jaRegistradas = 0, recusadas = 0;
    QStringList recusas;
    QString parou;
    m_emLote = true;
    try {
        for (const TLinha& l : esperando) {
            const QString rotulo = QStringLiteral("Nota %1 - %2").arg(l.numero, l.nome);
            ++enviadas;
            Manifestar(l.codigo, TTipoEventoNFe::ConfirmacaoOperacao, true);
            if (m_resultado == TResultadoManifesto::rmAceita) ++aceitas;
            else if (m_resultado == TResultadoManifesto::rmNaoVinculada) ++semVinculo;
            else if (m_resultado == TResultadoManifesto::rmJaRegistrada) ++jaRegistradas;
            else if (m_resultado == TResultadoManifesto::rmRecusada) {
                ++recusadas;
                recusas << rotulo + QStringLiteral(": ") + m_motivo;
            } else {
                parou = rotulo + QStringLiteral(": ") + (m_motivo.isEmpty() ? QString::fromUtf8("a manifestação não chegou ao fim") : m_motivo);
                break;
            }
        }
    } catch (...) {
        m_emLote = false;
        throw;
    }
    m_emLote = false;
    LogFim(kArea, QStringLiteral("aceite em lote"),
           QStringLiteral("enviadas %1 de %2 | aceitas %3 | sem vinculo (136) %4 | ja registradas (573) %5 | recusadas %6%7")
               .arg(enviadas).arg(n).arg(aceitas).arg(semVinculo).arg(jaRegistradas).arg(recusadas)
               .arg(parou.isEmpty() ? QString() : QStringLiteral(" | PAROU em ") + parou),
           inicio);
    QString resumo;
    if (aceitas + semVinculo > 0)
        resumo += Plural(aceitas + semVinculo, QStringLiteral("1 nota aceita pela SEFAZ."), QStringLiteral("%1 notas aceitas pela SEFAZ.")) + "\r\n";
    if (semVinculo > 0)
        resumo += Plural(semVinculo,
                         QString::fromUtf8("Destas, 1 ainda está sem vínculo com a NF-e na SEFAZ (136): o XML pode demorar para ficar disponível."),
                         QString::fromUtf8("Destas, %1 ainda estão sem vínculo com a NF-e na SEFAZ (136): o XML pode demorar para ficar disponível.")) + "\r\n";
    if (jaRegistradas > 0)
        resumo += Plural(jaRegistradas,
                         QString::fromUtf8("1 nota já tinha o aceite registrado na SEFAZ, feito antes por este ou por outro sistema com o certificado da empresa, e foi marcada como aceita aqui."),
                         QString::fromUtf8("%1 notas já tinham o aceite registrado na SEFAZ, feito antes por este ou por outro sistema com o certificado da empresa, e foram marcadas como aceitas aqui.")) + "\r\n";
    if (recusadas > 0)
        resumo += Plural(recusadas, QString::fromUtf8("1 nota foi recusada pela SEFAZ e continua pendente — o motivo está abaixo."),
                         QString::fromUtf8("%1 notas foram recusadas pela SEFAZ e continuam pendentes — o motivo de cada uma está abaixo.")) + "\r\n";
    if (!parou.isEmpty()) {
        resumo += QStringLiteral("\r\nO envio PAROU nesta nota:\r\n") + parou + "\r\n";
        if (n - enviadas > 0)
            resumo += "\r\n" + Plural(n - enviadas, QString::fromUtf8("A nota seguinte não foi enviada e continua pendente."),
                                      QString::fromUtf8("As %1 notas seguintes não foram enviadas e continuam pendentes.")) + "\r\n";
    }
    if (resumo.isEmpty()) resumo = QStringLiteral("Nenhuma nota da lista esperava o aceite.");
    resumo = resumo.trimmed();
    const QString titulo = QStringLiteral("Aceite das notas");
    if (!parou.isEmpty()) MostrarErro(titulo, resumo, recusas);
    else if (recusadas == 0) InformarSucesso(titulo, resumo);
    else Avisar(titulo, resumo, recusas);
}
