#include "fiscal/transport/TransmissaoCTe.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/rules/ContingenciaDFe.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/ContingenciaCTe.h"
#include "fiscal/transport/DocumentoCTe.h"
#include "fiscal/transport/NumeroPendenteDFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"

#include <QElapsedTimer>

namespace {
const QString kCTe = QStringLiteral("CTe");
const TTabelaDFe& Tabela() { return TabelaDFe(TDocumentoFiscal::dfCTe); }

TImpressaoDACTe& Impressao() {
    static TImpressaoDACTe f;
    return f;
}

QString NomeSVC(TFormaEmissao f) { return f == TFormaEmissao::teSVCSP ? QStringLiteral("SVC-SP") : QStringLiteral("SVC-RS"); }
QString Nome(TFormaEmissao f) { return NomeTipoEmissao(TDocumentoFiscal::dfCTe, f); }
}  // namespace

void DefinirImpressaoDACTe(TImpressaoDACTe f) { Impressao() = std::move(f); }

struct TTransmissaoCTe::TLinha {
    int Numero = 0, Empresa = 0;
    QString Serie, Situacao, Chave, Xml, Cfop, Cst, UF, CNPJ;
    QDate Data;
    TEstadoContingenciaDFe Estado;
    bool Pendente() const { return Estado.EnvioSemResposta.isValid() && Chave.size() == 44; }
};

TTransmissaoCTe::TTransmissaoCTe(TConexao& c, TComponenteCTe& comp, int codigo) : m_conexao(c), m_comp(comp), m_codigo(codigo) {}

TTransmissaoCTe::TLinha TTransmissaoCTe::Ler() const {
    TConsulta q(m_conexao, QStringLiteral("select m.NUMERO, m.FKEMPRESA, m.SERIE, m.SITUACAO, m.CHAVE, m.XML, m.CFOP, m.CST_ICMS, "
                                          "m.DATA, e.UF, e.CNPJ from CTE_MASTER m left join EMPRESA e on e.CODIGO = m.FKEMPRESA "
                                          "where m.CODIGO = :C"));
    q.Param("C").ComoInteiro(m_codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O CT-e %1 não foi encontrado.").arg(m_codigo));
    TLinha l;
    auto t = [&](int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed(); };
    l.Numero = t(0).toInt();
    l.Empresa = t(1).toInt();
    l.Serie = t(2);
    l.Situacao = t(3);
    l.Chave = t(4);
    l.Xml = q.Campo(5).EhNulo() ? QString() : q.Campo(5).ComoTexto();
    l.Cfop = t(6);
    l.Cst = t(7);
    if (!q.Campo(8).EhNulo()) l.Data = q.Campo(8).ComoData();
    l.UF = t(9).toUpper();
    l.CNPJ = t(10);
    TContingenciaDFe::LerEstado(m_conexao, Tabela(), m_codigo, l.Estado);
    return l;
}

void TTransmissaoCTe::Gravar(const QString& sets, const std::function<void(TConsulta&)>& preencher) {
    EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
        TConsulta q(m_conexao, QStringLiteral("update CTE_MASTER set %1 where CODIGO = :CODIGO").arg(sets), &tr);
        preencher(q);
        q.Param("CODIGO").ComoInteiro(m_codigo);
        q.Executar();
    });
}

void TTransmissaoCTe::Transmitir() {
    if (m_transmitindo) return;
    TLinha l = Ler();
    if (l.Cfop.isEmpty() || l.Cfop == QLatin1String("0")) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Digite a CFOP!"));
        return;
    }
    if (l.Cst.isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Digite o CST!"));
        return;
    }
    m_transmitindo = true;
    QElapsedTimer relogio;
    relogio.start();
    const QString evento = QStringLiteral("transmitir CT-e %1").arg(l.Numero);
    LogPasso(kCTe, evento);
    m_forma = TFormaEmissao::teNormal;
    m_dhContingencia = {};
    m_motivo.clear();
    auto fim = [&] {
        m_forma = TFormaEmissao::teNormal;
        m_comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
        m_transmitindo = false;
        QString situacao;
        try {
            situacao = Ler().Situacao;
        } catch (...) {
        }
        LogInfo(kCTe, evento, QStringLiteral("situacao=%1 | %2 ms").arg(situacao).arg(relogio.elapsed()));
    };
    try {
        if (l.Situacao == QLatin1String("O")) {
            TransmitirContingencia(l);
        } else if (l.Situacao == QLatin1String("A")) {
            bool feito = false;
            if (l.Chave.size() == 44 && !l.Xml.trimmed().isEmpty()) {
                m_comp.LimparDocumentos();
                m_comp.Carregar(l.Xml.toUtf8());
                TContingenciaCTe::AplicarForma(m_comp, TipoEmissaoDaChave(l.Chave));
                TResultadoEnvioDFe r;
                if (TContingenciaCTe::ConsultarChave(m_comp, r)) {
                    AplicarAutorizacao(r);
                    InformarSucesso(QStringLiteral("CT-e já autorizado"),
                                    QStringLiteral("O CT-e %1 já estava autorizado na Sefaz: a resposta do envio anterior se perdeu no "
                                                   "caminho. O protocolo %2 foi recuperado e o CT-e está TRANSMITIDO.")
                                        .arg(l.Numero).arg(r.Protocolo));
                    if (TipoEmissaoDaChave(l.Chave) == TFormaEmissao::teNormal) RegularizarPendentes();
                    feito = true;
                }
                m_comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
            }
            TFormaEmissao forma = TFormaEmissao::teNormal;
            if (!feito && EscolherFormaEmissao(l, forma)) {
                m_forma = forma;
                l = Ler();
                if (l.Pendente() && TipoEmissaoDaChave(l.Chave) == forma) {
                    LogInfo(kCTe, QStringLiteral("reenvio com a mesma chave"), QStringLiteral("numero %1 | %2").arg(l.Numero).arg(Nome(forma)));
                    m_comp.LimparDocumentos();
                    m_comp.Carregar(l.Xml.toUtf8());
                    TContingenciaCTe::AplicarForma(m_comp, forma);
                    TResultadoEnvioDFe r;
                    TContingenciaCTe::Enviar(m_comp, m_codigo, r);
                    TratarResultadoEnvio(l, r, forma);
                } else if (forma != TFormaEmissao::teContingencia) {
                    EnviarNovo(l, forma);
                } else {
                    EmitirOffline(l);
                }
            }
        }
    } catch (const std::exception& e) {
        const auto* x = dynamic_cast<const Excecao*>(&e);
        LogErro(kCTe, evento, (x ? x->Classe() : QStringLiteral("Exception")) + QStringLiteral(": ") + MensagemDaExcecao(e));
        fim();
        throw;
    }
    fim();
}

bool TTransmissaoCTe::EscolherFormaEmissao(const TLinha& l, TFormaEmissao& forma) {
    m_dhContingencia = {};
    m_motivo.clear();
    const TFormaEmissao svc = SVCDaUF(TDocumentoFiscal::dfCTe, l.UF);
    const bool pendente = l.Pendente();
    const TFormaEmissao tipoChave = pendente ? TipoEmissaoDaChave(l.Chave) : TFormaEmissao::teNormal;
    if (pendente && SVCValidaParaDocumento(TDocumentoFiscal::dfCTe, tipoChave) &&
        TContingenciaCTe::ConsultarStatus(m_comp, tipoChave).CStat == 107) {
        forma = tipoChave;
        LogInfo(kCTe, QStringLiteral("retransmissao na SVC com a mesma chave"), QStringLiteral("numero %1 | %2").arg(l.Numero).arg(Nome(forma)));
        return true;
    }
    const TStatusAutorizador normal = TContingenciaCTe::ConsultarStatus(m_comp, TFormaEmissao::teNormal);
    if (!normal.Indisponivel() && !pendente) {
        forma = TFormaEmissao::teNormal;
        return true;
    }
    const bool temSvc = SVCValidaParaDocumento(TDocumentoFiscal::dfCTe, svc);
    TStatusAutorizador statusSvc;
    if (temSvc) statusSvc = TContingenciaCTe::ConsultarStatus(m_comp, svc);
    const bool svcResponde = temSvc && statusSvc.CStat == 107;
    const bool homologacao = m_comp.Config().tpAmb == 2;
    const bool offline = ContingenciaOfflineAceita(TDocumentoFiscal::dfCTe, homologacao, Relogio::Agora().date());
    QStringList botoes = {QStringLiteral("Aguardar"), QStringLiteral("Enviar normal")};
    if (offline) botoes << QStringLiteral("Off-line");
    if (svcResponde) botoes << NomeSVC(svc);
    QStringList linhas;
    if (svcResponde)
        linhas << NomeSVC(svc) + QStringLiteral(": a Sefaz Virtual de Contingência autoriza o CT-e AGORA. DACTE em")
               << QStringLiteral("   papel comum, e o CT-e não precisa ser enviado de novo depois.");
    else if (temSvc)
        linhas << NomeSVC(svc) + QStringLiteral(": fora de uso agora -- a Sefaz ") + l.UF + QStringLiteral(" não a ativou (") +
                      statusSvc.Texto() + QStringLiteral(").");
    if (offline)
        linhas << QStringLiteral("Off-line: imprime o DACTE em papel comum com \"EMITIDO EM CONTINGÊNCIA OFF-LINE\".")
               << QStringLiteral("   O CT-e vai à Sefaz quando ela voltar, em até 168 horas da emissão.");
    else
        linhas << QStringLiteral("Off-line: a Sefaz só aceita a contingência off-line do CT-e a partir de ") +
                      InicioOfflineCTe(homologacao).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" (NT CT-e 2026.004).");
    linhas << (pendente ? QStringLiteral("Enviar normal: tenta a Sefaz de novo, com a MESMA chave do envio sem resposta.")
                        : QStringLiteral("Enviar normal: tenta a Sefaz de novo."))
           << QStringLiteral("Aguardar: não faz nada agora; o CT-e continua aberto.");
    QString titulo, mensagem;
    int padrao;
    if (normal.Indisponivel()) {
        titulo = QStringLiteral("Sefaz ") + l.UF + QStringLiteral(" fora do ar");
        mensagem = QStringLiteral("O autorizador do CT-e de ") + l.UF + QStringLiteral(" não está recebendo agora (") + normal.Texto() +
                   QStringLiteral(").");
        padrao = botoes.size() - 1;
    } else {
        titulo = QStringLiteral("Sefaz ") + l.UF + QStringLiteral(" sem resposta");
        mensagem = QStringLiteral("O último envio deste CT-e ficou sem resposta, e o autorizador responde agora que está recebendo. "
                                  "O recomendado é Enviar normal: vai o MESMO CT-e, e se o primeiro envio tiver passado o sistema "
                                  "recupera o protocolo.");
        padrao = 1;
    }
    mensagem += QStringLiteral("\r\n\r\nComo emitir o CT-e número %1?").arg(l.Numero);
    const QString nota = pendente ? QStringLiteral("Este número já foi enviado sem resposta: em outra forma de emissão o CT-e sai com "
                                                   "NÚMERO NOVO, e o número %1 é cancelado (se tiver sido autorizado) quando a Sefaz "
                                                   "voltar.").arg(l.Numero)
                                  : QStringLiteral("Na contingência off-line o CT-e leva o motivo e a hora da entrada em contingência "
                                                   "(Ajuste SINIEF 09/07, cl. 13ª).");
    const int b = Escolher(titulo, mensagem, botoes, linhas, nota, padrao);
    const QString escolha = b >= 0 && b < botoes.size() ? botoes[b] : QString();
    if (escolha.isEmpty() || escolha == QLatin1String("Aguardar")) {
        LogInfo(kCTe, QStringLiteral("contingencia: operador vai aguardar"),
                QStringLiteral("numero %1 | origem %2").arg(l.Numero).arg(normal.Texto()));
        return false;
    }
    forma = escolha == QLatin1String("Enviar normal") ? TFormaEmissao::teNormal
            : escolha == QLatin1String("Off-line")    ? TFormaEmissao::teContingencia
                                                      : svc;
    LogInfo(kCTe, QStringLiteral("forma de emissao escolhida"),
            QStringLiteral("numero %1 | %2 | origem %3 | pendente %4").arg(l.Numero).arg(Nome(forma), normal.Texto(),
                                                                                           pendente ? "True" : "False"));
    if (forma == TFormaEmissao::teContingencia && !PedirMotivoDaContingencia(l)) return false;
    if (pendente && forma != tipoChave && !TrocarNumeroPendente(l)) return false;
    if (forma != TFormaEmissao::teNormal) {
        m_dhContingencia = Relogio::Agora();
        if (forma != TFormaEmissao::teContingencia)
            m_motivo = NormalizarJustificativa(QStringLiteral("Autorizador do CT-e fora do ar: ") + normal.Texto());
        if (!TContingenciaDFe::GravarInicio(m_conexao, Tabela(), m_codigo, m_motivo, m_dhContingencia)) {
            MostrarErro(QStringLiteral("Contingência"), QStringLiteral("Não foi possível gravar a entrada em contingência deste CT-e. "
                                                                       "Nada foi enviado nem impresso; o motivo está no CTe.log de hoje."));
            return false;
        }
    }
    return true;
}

bool TTransmissaoCTe::PedirMotivoDaContingencia(const TLinha& l) {
    QString texto = NormalizarJustificativa(m_motivo);
    if (texto.size() < 15) texto = TextoSefazIndisponivel(TDocumentoFiscal::dfCTe, l.UF);
    if (!PedirTexto(QStringLiteral("Contingência off-line"), QStringLiteral("Motivo da entrada em contingência"),
                    QStringLiteral("O motivo vai no XML do CT-e, com a hora da entrada em contingência. A Sefaz exige no mínimo 15 "
                                   "caracteres."),
                    texto, 100, QStringLiteral("CT-e número %1 - contingência off-line.").arg(l.Numero), false, ValidarMotivo,
                    QStringLiteral("Continuar")))
        return false;
    m_motivo = NormalizarJustificativa(texto);
    return true;
}

bool TTransmissaoCTe::TrocarNumeroPendente(const TLinha& l) {
    const int novo = ProximoNumeroLivre(m_conexao, Tabela(), l.Empresa, l.Serie);
    if (!RegistrarNumeroPendente(m_conexao, Tabela(), m_codigo, l.Empresa, l.Serie, l.Numero, l.Chave, l.Xml, novo)) {
        MostrarErro(QStringLiteral("Contingência"), QStringLiteral("Não foi possível trocar o número deste CT-e. Nada foi enviado; o "
                                                                   "motivo está no CTe.log de hoje."));
        return false;
    }
    Informar(QStringLiteral("Número novo"),
             QStringLiteral("O CT-e %1 tinha sido enviado à Sefaz e ficou sem resposta: ele pode ter sido autorizado. A emissão "
                            "segue com o número %2.").arg(l.Numero).arg(novo),
             {}, QStringLiteral("O número %1 fica guardado e é cancelado (se tiver sido autorizado) na próxima autorização pela "
                                "Sefaz de origem.").arg(l.Numero));
    return true;
}

void TTransmissaoCTe::EnviarNovo(const TLinha& l, TFormaEmissao forma) {
    m_comp.LimparDocumentos();
    TContingenciaCTe::AplicarForma(m_comp, forma);
    LogPasso(kCTe, QStringLiteral("montar XML"), QStringLiteral("numero %1 | forma %2").arg(l.Numero).arg(Nome(forma)));
    TOpcoesCTe o;
    o.Forma = m_comp.FormaEmissao();
    o.DhContingencia = m_dhContingencia;
    o.MotivoContingencia = m_motivo;
    const TCTeMontado m = MontarCTe(CarregarDadosCTe(m_conexao, m_codigo), m_comp.Config(), o);
    m_comp.Carregar(m.Xml);
    TContingenciaCTe::AssinarEValidar(m_comp);
    // Kept before the send: an answer that never comes leaves the signed XML to query and resend.
    Gravar(QStringLiteral("CHAVE = :K, XML = :X"), [&](TConsulta& q) {
        q.Param("K").ComoTexto(m.Chave);
        q.Param("X").ComoTexto(QString::fromUtf8(m_comp.Xml()));
    });
    TResultadoEnvioDFe r;
    TContingenciaCTe::Enviar(m_comp, m_codigo, r);
    TratarResultadoEnvio(Ler(), r, forma);
}

void TTransmissaoCTe::EmitirOffline(const TLinha& l) {
    m_comp.LimparDocumentos();
    m_comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
    LogPasso(kCTe, QStringLiteral("contingencia off-line: montando, assinando e validando"), QStringLiteral("numero %1").arg(l.Numero));
    TCTeMontado m;
    try {
        TOpcoesCTe o;
        o.Forma = TFormaEmissao::teContingencia;
        o.DhContingencia = m_dhContingencia;
        o.MotivoContingencia = m_motivo;
        m = MontarCTe(CarregarDadosCTe(m_conexao, m_codigo), m_comp.Config(), o);
        m_comp.Carregar(m.Xml);
        TContingenciaCTe::AssinarEValidar(m_comp, m_dhContingencia, m_motivo);
    } catch (const std::exception& e) {
        const QString msg = MensagemDaExcecao(e);
        LogErro(kCTe, QStringLiteral("contingencia: o XML nao passou na validacao local"), msg);
        QStringList detalhes;
        if (msg.contains(QLatin1String("tpEmis")))
            detalhes << QStringLiteral("Os schemas do CT-e deste computador não conhecem a contingência off-line (tpEmis 2): atualize-os.");
        detalhes << msg;
        MostrarErro(QStringLiteral("CT-e não emitido"),
                    QStringLiteral("O CT-e em contingência não passou na validação local. Nada foi emitido nem impresso: o CT-e %1 "
                                   "continua ABERTO.").arg(l.Numero), detalhes);
        return;
    }
    Gravar(QStringLiteral("CHAVE = :K, XML = :X, DATA = :D, SITUACAO = 'O'"), [&](TConsulta& q) {
        q.Param("K").ComoTexto(m.Chave);
        q.Param("X").ComoTexto(QString::fromUtf8(m_comp.Xml()));
        q.Param("D").ComoData(m.DhEmissao.date());
    });
    LogInfo(kCTe, QStringLiteral("CT-e emitido em contingencia off-line"), QStringLiteral("numero %1 | chave %2").arg(l.Numero).arg(m.Chave));
    try {
        if (Impressao()) Impressao()(m_comp.Xml(), m_comp.Config().PathPdf);
    } catch (const std::exception& e) {
        LogErro(kCTe, QStringLiteral("imprimir o DACTE"), MensagemDaExcecao(e));
        Avisar(QStringLiteral("DACTE"), QStringLiteral("O CT-e está gravado, mas o DACTE não foi impresso: ") + MensagemDaExcecao(e), {},
               QStringLiteral("Imprima pelo F4 · Imprimir."));
    }
    InformarSucesso(QStringLiteral("CT-e em contingência"),
                    QStringLiteral("O CT-e %1 foi emitido em contingência off-line, e o DACTE foi para a impressão em papel comum.").arg(l.Numero),
                    {}, QStringLiteral("Quando a Sefaz voltar, transmita o CT-e: Fiscal > CTe, aba Contingência, Alterar e Transmitir. "
                                       "Até 168 horas da emissão ele é autorizado no prazo; depois, a Sefaz o autoriza \"fora de prazo\"."));
}

void TTransmissaoCTe::TransmitirContingencia(const TLinha& l) {
    LogPasso(kCTe, QStringLiteral("contingencia: transmitir o CT-e emitido"),
             QStringLiteral("numero %1 | chave %2 | ultima recusa %3").arg(l.Numero).arg(l.Chave).arg(l.Estado.UltimaRecusa));
    if (l.Xml.trimmed().isEmpty()) {
        MostrarErro(QStringLiteral("Sem XML"), QStringLiteral("Este CT-e em contingência não tem o XML gravado, e só ele tem a chave do DACTE "
                                                              "que saiu. Procure o suporte antes de mexer nele."));
        return;
    }
    const TStatusAutorizador s = TContingenciaCTe::ConsultarStatus(m_comp, TFormaEmissao::teNormal);
    if (s.CStat != 107) {
        const QDateTime base = l.Estado.DhContingencia.isValid() ? l.Estado.DhContingencia : QDateTime(l.Data, QTime(0, 0));
        const int horas = HorasRestantesContingencia(Relogio::Agora(), base);
        QString nota = QStringLiteral("Transmita de novo quando a Sefaz voltar.");
        if (horas > 0) nota += QStringLiteral(" Faltam %1 horas para as 168 horas da emissão.").arg(horas);
        else nota += QStringLiteral(" Já passou de 168 horas da emissão: a Sefaz autoriza o CT-e \"fora de prazo\".");
        Avisar(QStringLiteral("A Sefaz ainda não voltou"),
               QStringLiteral("O autorizador do CT-e continua sem receber (%1). O CT-e %2 continua em contingência.").arg(s.Texto()).arg(l.Numero),
               {}, nota);
        return;
    }
    RegularizarPendentes();
    m_comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
    m_comp.LimparDocumentos();
    if (l.Estado.UltimaRecusa >= 1 &&
        Confirmar(QStringLiteral("Refazer o XML?"),
                  QStringLiteral("A última transmissão deste CT-e foi recusada. A norma deixa gerar o XML de novo, com o MESMO número e "
                                 "série, para corrigir o que a Sefaz apontou -- desde que não mudem os valores e impostos, o emitente, o "
                                 "tomador, o remetente e o destinatário, nem a data de emissão (Ajuste SINIEF 09/07, cl. 13ª, § 7º)."
                                 "\r\n\r\nSIM = refaz o XML com o cadastro corrigido e confere que nada disso mudou.\r\nNÃO = envia de "
                                 "novo o XML guardado."),
                  {}, {}, QStringLiteral("Refazer e enviar"), QStringLiteral("Enviar o guardado"))) {
        if (!RefazerXmlOffline(l)) return;
    } else {
        m_comp.Carregar(l.Xml.toUtf8());
    }
    TResultadoEnvioDFe r;
    TContingenciaCTe::Enviar(m_comp, m_codigo, r);
    if (r.Desfecho == TDesfechoEnvioDFe::dvAutorizado) {
        AplicarAutorizacao(r);
        InformarSucesso(QStringLiteral("CT-e autorizado"),
                        QStringLiteral("O CT-e %1, emitido em contingência off-line, foi autorizado pela Sefaz (protocolo %2).")
                            .arg(l.Numero).arg(r.Protocolo),
                        {}, QStringLiteral("O DACTE que saiu continua valendo: a chave é a mesma."));
        RegularizarPendentes();
    } else if (r.Desfecho == TDesfechoEnvioDFe::dvSemResposta) {
        Avisar(QStringLiteral("Sem resposta"),
               QStringLiteral("A Sefaz não respondeu à transmissão do CT-e %1. Ele continua em contingência.").arg(l.Numero), {},
               QStringLiteral("Transmita de novo em alguns minutos: se ele tiver sido autorizado, o sistema recupera o protocolo."));
    } else {
        TContingenciaDFe::MarcarRecusa(m_conexao, Tabela(), m_codigo, r.CStat ? r.CStat : 1);
        QStringList detalhes;
        if (r.CStat) detalhes << QStringLiteral("cStat %1 - %2").arg(r.CStat).arg(r.XMotivo);
        if (!r.Erro.isEmpty()) detalhes << r.Erro;
        if (r.CStat == 215 && (r.XMotivo.contains(QLatin1String("tpEmis")) || r.Erro.contains(QLatin1String("tpEmis"))))
            MostrarErro(QStringLiteral("CT-e em contingência recusado"),
                        QStringLiteral("O autorizador do CT-e ainda não recebe o CT-e em contingência off-line: ele recusou o próprio "
                                       "tipo de emissão 2 pelo schema (215). O CT-e %1 continua em contingência, com o DACTE que saiu."
                                       "\r\n\r\nA NT CT-e 2026.004 põe o off-line em homologação a partir de 13/10/2026 e em produção a "
                                       "partir de 16/11/2026; o autorizador da sua UF ainda não o implantou. Transmita de novo mais "
                                       "tarde (Enviar o guardado) e, se persistir, procure o suporte.").arg(l.Numero),
                        detalhes);
        else
            MostrarErro(QStringLiteral("CT-e em contingência recusado"),
                        QStringLiteral("A Sefaz não autorizou o CT-e %1, emitido em contingência: %2.\r\n\r\nEle continua em "
                                       "contingência. Corrija o que a Sefaz apontou e transmita de novo.").arg(l.Numero).arg(r.Texto()),
                        detalhes);
    }
}

bool TTransmissaoCTe::RefazerXmlOffline(const TLinha& l) {
    // The redone CT-e keeps what its printed DACTE shows: the same cCT, issue time, entry time and reason.
    const TDocXml guardado = LerXmlSeguro(l.Xml.toUtf8());
    xmlNode* ide = BuscarXml(RaizXml(guardado.get()), "ide");
    TOpcoesCTe o;
    o.Forma = TFormaEmissao::teContingencia;
    o.CodigoNumerico = TextoDe(ide, "cCT").toInt();
    o.DhEmissao = LerDataHoraUTC(TextoDe(ide, "dhEmi"));
    o.DhContingencia = LerDataHoraUTC(TextoDe(ide, "dhCont"));
    o.MotivoContingencia = NormalizarJustificativa(TextoDe(ide, "xJust"));
    if (!o.DhContingencia.isValid()) o.DhContingencia = l.Estado.DhContingencia;
    if (o.MotivoContingencia.size() < 15) o.MotivoContingencia = NormalizarJustificativa(l.Estado.Motivo);
    if (o.MotivoContingencia.size() < 15) {
        m_motivo = o.MotivoContingencia;
        if (!PedirMotivoDaContingencia(l)) return false;
        o.MotivoContingencia = m_motivo;
    }
    LogPasso(kCTe, QStringLiteral("contingencia: refazendo o XML com o mesmo numero"), QStringLiteral("numero %1").arg(l.Numero));
    const TCTeMontado m = MontarCTe(CarregarDadosCTe(m_conexao, m_codigo), m_comp.Config(), o);
    m_comp.Carregar(m.Xml);
    TContingenciaCTe::AssinarEValidar(m_comp, o.DhContingencia, o.MotivoContingencia);
    QString diferencas;
    TContingenciaCTe::CompararXmlRefeito(l.Xml, QString::fromUtf8(m_comp.Xml()), diferencas);
    if (!diferencas.isEmpty()) {
        LogAviso(kCTe, QStringLiteral("contingencia: o XML refeito mudou o documento"), diferencas);
        MostrarErro(QStringLiteral("O XML refeito mudou"),
                    QStringLiteral("Refeito agora, o XML deste CT-e não é mais o mesmo documento do DACTE que saiu, e a norma não deixa "
                                   "mudar estes dados num CT-e emitido em contingência. Nada foi enviado.\r\n\r\nDesfaça a mudança no "
                                   "cadastro (ou envie o XML guardado), ou procure o contador."),
                    diferencas.split(QLatin1Char('\n')));
        m_comp.LimparDocumentos();
        return false;
    }
    // The redone XML replaces the stored one: the next transmission sends it.
    Gravar(QStringLiteral("XML = :X"), [&](TConsulta& q) { q.Param("X").ComoTexto(QString::fromUtf8(m_comp.Xml())); });
    return true;
}

void TTransmissaoCTe::TratarResultadoEnvio(const TLinha& l, const TResultadoEnvioDFe& r, TFormaEmissao forma) {
    const bool svc = SVCValidaParaDocumento(TDocumentoFiscal::dfCTe, forma);
    switch (r.Desfecho) {
    case TDesfechoEnvioDFe::dvAutorizado:
        AplicarAutorizacao(r);
        if (svc)
            InformarSucesso(QStringLiteral("CT-e autorizado na ") + NomeSVC(forma),
                            QStringLiteral("O CT-e %1 foi autorizado pela Sefaz Virtual de Contingência (%2), protocolo %3.")
                                .arg(l.Numero).arg(NomeSVC(forma), r.Protocolo),
                            {}, QStringLiteral("O DACTE sai em papel comum (F4), e o CT-e não precisa ser enviado de novo à Sefaz de origem."));
        else
            InformarSucesso(QStringLiteral("CT-e autorizado"), QStringLiteral("O CT-e %1 foi autorizado (protocolo %2).").arg(l.Numero).arg(r.Protocolo));
        if (forma == TFormaEmissao::teNormal) RegularizarPendentes();
        break;
    case TDesfechoEnvioDFe::dvSemResposta:
        TContingenciaDFe::MarcarEnvioSemResposta(m_conexao, Tabela(), m_codigo);
        LogAviso(kCTe, QStringLiteral("envio sem resposta da Sefaz"),
                 QStringLiteral("numero %1 | %2 | consulta cStat %3").arg(l.Numero).arg(Nome(forma)).arg(r.ConsultaCStat));
        Avisar(QStringLiteral("A Sefaz não respondeu"),
               QStringLiteral("O envio do CT-e %1 ficou sem resposta. Ele pode ter sido autorizado: NÃO exclua este CT-e.").arg(l.Numero),
               {r.Erro.left(300)},
               QStringLiteral("Confira a internet deste computador e transmita de novo: se o CT-e tiver sido autorizado, o sistema "
                              "recupera o protocolo. Se a Sefaz continuar fora do ar, o próximo Transmitir oferece a contingência."));
        break;
    case TDesfechoEnvioDFe::dvDenegado:
        MostrarErro(QStringLiteral("CT-e denegado"), QStringLiteral("A Sefaz DENEGOU o uso do CT-e %1 (%2). Procure o contador: o número "
                                                                    "ficou registrado na Sefaz como denegado.").arg(l.Numero).arg(r.Texto()));
        break;
    case TDesfechoEnvioDFe::dvDuplicidade:
        Gravar(QStringLiteral("SITUACAO = 'D'"), [](TConsulta&) {});
        MostrarErro(QStringLiteral("Duplicidade"), QStringLiteral("A Sefaz respondeu que o número %1 já pertence a outro CT-e autorizado (%2). "
                                                                  "O CT-e foi marcado como DUPLICIDADE.").arg(l.Numero).arg(r.Texto()));
        break;
    case TDesfechoEnvioDFe::dvRecusado: {
        QStringList detalhes;
        if (r.CStat) detalhes << QStringLiteral("cStat %1 - %2").arg(r.CStat).arg(r.XMotivo);
        if (!r.Erro.isEmpty()) detalhes << r.Erro;
        MostrarErro(QStringLiteral("CT-e não autorizado"),
                    QStringLiteral("A Sefaz não autorizou o CT-e %1: %2.\r\n\r\nO CT-e continua ABERTO: corrija o que a Sefaz apontou e "
                                   "transmita de novo.").arg(l.Numero).arg(r.Texto()), detalhes);
        break;
    }
    }
}

void TTransmissaoCTe::AplicarAutorizacao(const TResultadoEnvioDFe& r) {
    const QString chave = m_comp.Chave();
    QDate data;
    if (m_comp.TemDocumento()) {
        const qsizetype i = m_comp.Xml().indexOf("<dhEmi>");
        if (i >= 0) data = LerDataHoraUTC(QString::fromLatin1(m_comp.Xml().mid(i + 7, 25))).date();
    }
    Gravar(QStringLiteral("CHAVE = coalesce(:K, CHAVE), DATA = coalesce(:D, DATA), PROTOCOLO = :P, XML = coalesce(:X, XML), "
                          "SITUACAO = 'T'"), [&](TConsulta& q) {
        if (chave.isEmpty()) q.Param("K").Nulo(); else q.Param("K").ComoTexto(chave);
        if (data.isValid()) q.Param("D").ComoData(data); else q.Param("D").Nulo();
        q.Param("P").ComoTexto(r.Protocolo.left(30));
        if (r.Xml.isEmpty()) q.Param("X").Nulo(); else q.Param("X").ComoTexto(r.Xml);
    });
    TContingenciaDFe::LimparPendencias(m_conexao, Tabela(), m_codigo);
    LogInfo(kCTe, QStringLiteral("CT-e autorizado"), QStringLiteral("chave %1 | protocolo %2").arg(chave, r.Protocolo));
    try {
        if (Impressao() && m_comp.TemDocumento()) Impressao()(m_comp.Xml(), m_comp.Config().PathPdf);
    } catch (const std::exception& e) {
        LogAviso(kCTe, QStringLiteral("XML ou PDF do CT-e autorizado nao gravado em disco"), MensagemDaExcecao(e));
    }
}

void TTransmissaoCTe::RegularizarPendentes() {
    if (ContarPendentes(m_conexao, Tabela(), QStringLiteral("P"), 0) <= 0) return;
    const TLinha l = Ler();
    QString mensagem;
    TContingenciaCTe::ResolverNumeroPendente(m_conexao, m_comp, l.CNPJ, mensagem);
    if (!mensagem.isEmpty())
        Informar(QStringLiteral("Números regularizados"),
                 QStringLiteral("Com a Sefaz de volta, o sistema regularizou os números de CT-e que tinham ficado sem resposta antes da "
                                "contingência:"), LinhasDe(mensagem));
}
