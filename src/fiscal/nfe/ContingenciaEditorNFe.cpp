/*
 * Takes an NF-e through contingency from the editor. First the operator chooses how to issue when
 * the state authority is down or left an earlier sending unanswered; then the note is stored with
 * situation 7 and its DANFE printed; later the stored XML is transmitted by a path picked from the
 * emission type in its key. The methods share no members: they reread the note by its code and
 * pass the chosen form through the transmission object. A number that may already be authorised is
 * set aside, not reused under another key. A note that can't be sent as it stands may go back to
 * open.
 */
#include "fiscal/nfe/ContingenciaEditorNFe.h"

#include "core/data/Dados.h"
#include "core/data/Rede.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "fiscal/nfe/MensagemSEFAZ.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "fiscal/rules/ComponenteNFe.h"
#include "fiscal/rules/ContingenciaNFe.h"
#include "fiscal/rules/NumeroPendenteNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/XmlNFe.h"
#include "schema/localcopy/ModoLocal.h"

#include <QTemporaryDir>

namespace {
const QString kNFe = QStringLiteral("NFe");
const QString kDuasLinhas = QStringLiteral("\r\n\r\n");
const QString kContingencia = QStringLiteral("Contingência");

// What the contingency steps read of the note and its company.
struct TNotaContingencia {
    // nInicial is the first number of the company's NF-e series, used when a new number is drawn;
    // 1 applies when the company has none recorded.
    int numero = 0, empresa = 0, nInicial = 1;
    QString serie, chave, xml, situacao, motivo, uf;
    QDate emissao, saida;
};

// A note without a matching company still loads, with a blank state, because of the left join. A
// missing note throws. The result is a snapshot: callers that change the note read it again when
// they need the new values.
TNotaContingencia LerNota(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select n.NUMERO, n.FKEMPRESA, n.SERIE, n.CHAVE, n.XML, n.SITUACAO, n.MOTIVO_CONTIGENCIA, "
                                  "n.DATA_EMISSAO, n.DATA_SAIDA, e.UF, e.N_INICIAL_NFE from NFE_MASTER n "
                                  "left join EMPRESA e on e.CODIGO = n.FKEMPRESA where n.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("A NF-e %1 não foi encontrada.").arg(codigo));
    TNotaContingencia n;
    n.numero = q.Campo(0).ComoInteiro();
    n.empresa = q.Campo(1).ComoInteiro();
    n.serie = q.Campo(2).ComoTexto().trimmed();
    // The prefix is removed so the key can be examined by position and handed on as bare digits.
    n.chave = ChaveSemPrefixo(q.Campo(3).ComoTexto());
    n.xml = q.Campo(4).ComoTexto();
    n.situacao = q.Campo(5).ComoTexto().trimmed();
    n.motivo = q.Campo(6).ComoTexto();
    // A null date stays an invalid QDate, which differs from today in MoverDataParaHoje.
    if (!q.Campo(7).EhNulo()) n.emissao = q.Campo(7).ComoData();
    if (!q.Campo(8).EhNulo()) n.saida = q.Campo(8).ComoData();
    n.uf = q.Campo(9).ComoTexto().trimmed().toUpper();
    n.nInicial = q.Campo(10).EhNulo() ? 1 : q.Campo(10).ComoInteiro();
    return n;
}

// Gives each statement a transaction of its own, apart from whatever else the editor does with the
// note. The callback sets the parameters before the statement runs.
void Executar(TConexao& c, const QString& sql, const std::function<void(TConsulta&)>& preencher) {
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta q(c, sql, &tr);
        preencher(q);
        q.Executar();
    });
}

// Asks the authorizer anew on each call. Callers keep the result in a variable when they need it
// both for the decision and for the message.
TStatusAutorizador Status(TTransmissaoNFe& t, TFormaEmissao forma) {
    TStatusAutorizador s;
    TContingenciaNFe::ConsultarStatus(*t.Componente(), forma, s);
    return s;
}

QString SimNao(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// The motive kept with the note when it is long enough, else the standard one.
QString MotivoProposto(const QString& guardado, const QString& uf) {
    const QString m = NormalizarJustificativaNFe(guardado);
    return JustificativaValidaNFe(m) ? m : TextoSefazIndisponivelNFe(uf);
}

// The choice dialog's buttons with the emission type each one stands for.
struct TOpcoes {
    // Position i of botoes and valores belongs to the same choice, which is how the clicked button
    // is turned back into an emission type. Add buttons through Botao so the two lists can't drift
    // apart.
    QStringList botoes, detalhes;
    std::vector<int> valores;   // -1 wait, else a TFormaEmissao
    int padrao = 0;
    void Botao(const QString& b, int v) {
        botoes << b;
        valores.push_back(v);
    }
};

// The first three buttons are fixed: wait, normal and FS-DA. EPEC and then the SVC follow when
// they can be used. A form that can't be used gets a line of explanation instead of a button,
// except for a state without an SVC, which svc expresses as teNormal.
TOpcoes MontarOpcoes(const QString& uf, TFormaEmissao svc, const TStatusAutorizador& statusSvc, bool svcUsavel,
                     bool epecUsavel, bool pendente, bool foraDoAr) {
    TOpcoes o;
    o.Botao(QStringLiteral("Aguardar"), -1);
    o.Botao(QStringLiteral("Enviar normal"), int(TFormaEmissao::teNormal));
    o.Botao(QStringLiteral("FS-DA"), int(TFormaEmissao::teFSDA));
    if (epecUsavel) o.Botao(QStringLiteral("EPEC"), int(TFormaEmissao::teEPEC));
    const QString nomeSvc = NomeTipoEmissaoNFe(svc);
    if (svcUsavel) o.Botao(nomeSvc, int(svc));
    if (svcUsavel)
        o.detalhes << nomeSvc + QStringLiteral(": a Sefaz Virtual de Contingência autoriza a nota AGORA. DANFE em")
                   << QStringLiteral("   papel comum, e a nota não precisa ser enviada de novo depois.");
    else if (svc != TFormaEmissao::teNormal)
        o.detalhes << nomeSvc + QStringLiteral(": fora de uso agora -- a Sefaz ") + uf + QStringLiteral(" não a ativou (") +
                          statusSvc.Texto() + QStringLiteral(").");
    if (epecUsavel)
        o.detalhes << QStringLiteral("EPEC: registra o resumo da nota na Receita Federal e imprime o DANFE em papel")
                   << QStringLiteral("   comum, em 2 vias, com o número do registro. A nota vai à Sefaz quando ela")
                   << QStringLiteral("   voltar; EPEC sem a nota por mais de 168 horas bloqueia novos EPEC.");
    else
        o.detalhes << QStringLiteral("EPEC: a Sefaz ") + uf + QStringLiteral(" não aceita EPEC (Ajuste SINIEF 25/2026).");
    o.detalhes << QStringLiteral("FS-DA: imprime o DANFE no FORMULÁRIO DE SEGURANÇA, em 2 vias. A nota vai à Sefaz")
               << QStringLiteral("   quando ela voltar. Em papel comum o DANFE não vale.");
    o.detalhes << (pendente ? QStringLiteral("Enviar normal: tenta a Sefaz ") + uf +
                                  QStringLiteral(" de novo, com a MESMA chave do envio sem resposta.")
                            : QStringLiteral("Enviar normal: tenta a Sefaz ") + uf + QStringLiteral(" de novo."));
    o.detalhes << QStringLiteral("Aguardar: não faz nada agora; a nota continua aberta.");
    // With the authority down, the last button is proposed: the SVC if usable, else EPEC, else
    // FS-DA. With EPEC and SVC both present there are five buttons and the default is 4. When the
    // authority answers, the default is 1, normal sending. Reordering the buttons above changes
    // both defaults.
    o.padrao = foraDoAr ? int(o.botoes.size()) - 1 : 1;
    return o;
}

// EPEC goes with today's date: a note typed yesterday moves to today.
void MoverDataParaHoje(TConexao& c, int codigo, const TNotaContingencia& n) {
    const QDate hoje = Relogio::Agora().date();
    // A note without an issue date goes on too, since an invalid date isn't equal to today.
    if (n.emissao == hoje) return;
    LogAviso(kNFe, QStringLiteral("EPEC: data de emissao passa a ser hoje"),
             QStringLiteral("nota %1 | era ").arg(n.numero) + n.emissao.toString(QStringLiteral("dd/MM/yyyy")));
    // The exit date moves just when it is missing or would fall before the new issue date. With
    // today the 10th, an exit on the 9th becomes the 10th and one on the 12th stays.
    Executar(c, QStringLiteral("update NFE_MASTER set DATA_EMISSAO = :H, DATA_SAIDA = case when DATA_SAIDA is null or "
                               "DATA_SAIDA < :H then :H else DATA_SAIDA end where CODIGO = :C"),
             [&](TConsulta& q) {
                 q.Param("H").ComoData(hoje);
                 q.Param("C").ComoInteiro(codigo);
             });
}

// Counts notes in any situation, cancelled ones included, because a number can't be used twice in
// a series.
bool NumeroOcupado(TConexao& c, int empresa, const QString& serie, int numero) {
    TConsulta q(c, QStringLiteral("SELECT COUNT(*) FROM NFE_MASTER WHERE FKEMPRESA = :E AND MODELO = '55' AND SERIE = :S AND "
                                  "NUMERO = :N"));
    q.Param("E").ComoInteiro(empresa);
    q.Param("S").ComoTexto(serie);
    q.Param("N").ComoInteiro(numero);
    q.Abrir();
    return q.Campo(0).ComoInteiro() > 0;
}

void MostrarEPECRecusado(int numero, const TResultadoEPEC& r) {
    // A code of zero means there was no answer with a status to translate, so the text of the
    // error is translated instead.
    const TMensagemSEFAZ m = r.CStat != 0 ? TraduzirCStat(r.CStat, r.XMotivo) : TraduzirErroSEFAZ(r.Erro);
    QStringList detalhes{QStringLiteral("cStat %1 - %2").arg(r.CStat).arg(r.XMotivo)};
    if (!r.Erro.isEmpty()) detalhes << r.Erro;
    // The keys still owed come as one text with a key per line, and are listed so the operator
    // knows which notes to transmit first.
    if (!r.Pendentes.trimmed().isEmpty())
        detalhes << QString() << QStringLiteral("EPEC sem a nota transmitida (transmita estas para liberar o EPEC):")
                 << r.Pendentes.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    MostrarErro(QStringLiteral("EPEC não registrado"),
                m.Titulo.trimmed() + kDuasLinhas + m.Descricao + kDuasLinhas + QStringLiteral("A NF-e %1").arg(numero) +
                    QStringLiteral(" continua ABERTA e nenhum documento foi emitido: escolha outra forma de contingência ou "
                                   "aguarde a Sefaz voltar."),
                detalhes);
}

// A value of the stored XML's ide (dhCont, xJust).
QString ValorDoIde(const QString& xml, const QString& campo) {
    // Plain text cutting, not XML parsing: the outer part takes what follows the first opening tag
    // and the inner part ends at the closing tag. "<xJust>Sem rede</xJust>" gives "Sem rede". A
    // missing tag gives an empty text, and one written with attributes isn't found.
    return xml.section(QLatin1Char('<') + campo + QLatin1Char('>'), 1, 1).section(QStringLiteral("</") + campo + QLatin1Char('>'), 0, 0);
}
}  // namespace

// Returns false when the operator cancels, when the reason is too short or when the security form
// isn't confirmed. motivo is already filled in by the time of that last question, so the caller
// must go by the result.
bool TContingenciaEditorNFe::PedirMotivoDaContingencia(TTransmissaoNFe& t, TFormaEmissao forma, bool confirmarFSDA,
                                                       QString& motivo) {
    const TNotaContingencia n = LerNota(t.Dados().Conexao, t.Codigo());
    QString texto = MotivoProposto(n.motivo, n.uf);
    if (!PedirTexto(QStringLiteral("Contingência ") + NomeTipoEmissaoNFe(forma), QStringLiteral("Motivo da entrada em contingência"),
                    QStringLiteral("O motivo vai no XML e sai impresso no DANFE, com a hora da entrada em contingência. A Sefaz "
                                   "exige no mínimo 15 caracteres."),
                    texto, 100, QStringLiteral("NF-e número %1 - ").arg(n.numero) + DescricaoTipoEmissaoNFe(forma) + '.', false,
                    ValidarMotivo, QStringLiteral("Continuar")))
        return false;
    // Normalised first and cut afterwards, so the 100 characters hold usable text. The same limit
    // applies to the note's MOTIVO_CONTIGENCIA column.
    motivo = NormalizarJustificativaNFe(texto).left(100);
    // The dialog holds the confirm button until the text is long enough; an
    // answer that still is not is no reason.
    if (!JustificativaValidaNFe(motivo)) return false;
    // The paper is asked about for FS-DA, and just when the caller is about to issue. RefazerXML
    // passes false because it needs the text alone.
    if (!confirmarFSDA || forma != TFormaEmissao::teFSDA) return true;
    return Confirmar(QStringLiteral("Formulário de segurança"),
                     QStringLiteral("Na contingência FS-DA o DANFE TEM de ser impresso no formulário de segurança FS-DA, em pelo "
                                    "menos 2 vias: uma acompanha a mercadoria e fica com o destinatário, a outra fica com você.\r\n\r\n"
                                    "Impresso em papel comum, o DANFE não vale para o trânsito da mercadoria nem para o crédito do "
                                    "destinatário (MOC, Anexo III, 2.2.3).\r\n\r\nO formulário FS-DA está na impressora?"),
                     {}, {}, QStringLiteral("Está na impressora"), QStringLiteral("Voltar"));
}

// True means go on with the form now in forma; false means the operator chose to wait or a step
// failed, and the caller must send nothing. The order is: settle an earlier sending without
// answer, ask the authorizers, let the operator choose, get the reason, change the number if
// needed, and record the start of the contingency.
bool TContingenciaEditorNFe::EscolherContingencia(TTransmissaoNFe& t, TFormaEmissaoNFe& forma) {
    // Clears what a former attempt may have left, such as a reason or an hour. The early exit for
    // a working authorizer returns it just like this.
    forma = TFormaEmissaoNFe();
    TConexao& c = t.Dados().Conexao;
    const TNotaContingencia n = LerNota(c, t.Codigo());
    const TFormaEmissao svc = SVCDaUFNFe(n.uf);
    TEstadoContingenciaNFe estado;
    TContingenciaNFe::LerEstadoNFe(c, t.Codigo(), estado);
    // A mark that failed to be written is written now; until it is, the
    // number still counts as sent without answer.
    if (EnvioSemRespostaNaoMarcado(t.Codigo()) && !estado.EnvioSemResposta.isValid())
        LembrarEnvioSemRespostaNaoMarcado(t.Codigo(), !MarcarEnvioSemRespostaNFe(c, t.Codigo()));
    const bool pendente = estado.EnvioSemResposta.isValid() || EnvioSemRespostaNaoMarcado(t.Codigo());
    // The key tells which authorizer the unanswered sending was meant for. Without one, normal is
    // used and isn't looked at any further.
    const TFormaEmissao daChave = pendente ? TipoEmissaoDaChaveNFe(n.chave) : TFormaEmissao::teNormal;
    // No dialog here: repeating the same key at the same SVC can't create a second document, so
    // nothing has to be decided.
    if (pendente && SVCValidaNFe(daChave) && Status(t, daChave).Disponivel()) {
        // The same key goes again to the SVC it was signed for.
        forma.Forma = daChave;
        // The hour already stored is kept, so the repeated note states the same start of
        // contingency.
        forma.DhContingencia = estado.DhContingencia.isValid() ? estado.DhContingencia : Relogio::Agora();
        forma.Motivo = MotivoProposto(n.motivo, n.uf);
        LogInfo(kNFe, QStringLiteral("retransmissao na SVC com a mesma chave"),
                QStringLiteral("nota %1 | ").arg(n.numero) + NomeTipoEmissaoNFe(daChave));
        return true;
    }
    const TStatusAutorizador normal = Status(t, TFormaEmissao::teNormal);
    const bool foraDoAr = normal.Indisponivel();
    // Only a status of Indisponivel counts as down. Any other status goes on as normal, unless an
    // earlier sending is unanswered: then the operator is asked even though the authority
    // responds.
    if (!foraDoAr && !pendente) return true;

    TStatusAutorizador statusSvc;
    // A state without an SVC is spared the query, and statusSvc stays at its defaults.
    if (svc != TFormaEmissao::teNormal) statusSvc = Status(t, svc);
    const bool svcUsavel = svc != TFormaEmissao::teNormal && statusSvc.Disponivel();
    const TOpcoes o = MontarOpcoes(n.uf, svc, statusSvc, svcUsavel, UFAceitaEPEC(n.uf), pendente, foraDoAr);
    const QString sefaz = QStringLiteral("Sefaz ") + n.uf;
    QString titulo, mensagem;
    if (foraDoAr) {
        titulo = sefaz + QStringLiteral(" fora do ar");
        mensagem = QStringLiteral("A ") + sefaz + QStringLiteral(" não está recebendo NF-e agora (") + normal.Texto() +
                   QStringLiteral(").");
    } else {
        titulo = sefaz + QStringLiteral(" sem resposta");
        mensagem = QStringLiteral("O último envio desta NF-e ficou sem resposta da ") + sefaz +
                   QStringLiteral(", e ela responde agora que está recebendo NF-e. O recomendado é Enviar normal: vai a MESMA "
                                  "nota, e se o primeiro envio tiver passado o sistema recupera o protocolo.");
    }
    mensagem += kDuasLinhas + QStringLiteral("Como emitir a NF-e número %1?").arg(n.numero);
    const QString nota =
        pendente ? QStringLiteral("Este número já foi enviado sem resposta: em outra forma de emissão a nota sai com NÚMERO NOVO, "
                                  "e o número %1 é inutilizado ou cancelado quando a Sefaz voltar.").arg(n.numero)
                 : QStringLiteral("Na contingência a nota leva o motivo e a hora da entrada em contingência (MOC, Anexo III).");
    const int botao = Escolher(titulo, mensagem, o.botoes, o.detalhes, nota, o.padrao);
    // Closing the dialog, or an index outside the list, counts as waiting. With the buttons wait,
    // normal, FS-DA and EPEC, index 3 gives teEPEC, while index 0 and a negative one both give -1.
    const int valor = botao >= 0 && botao < int(o.valores.size()) ? o.valores[size_t(botao)] : -1;
    if (valor < 0) {
        LogInfo(kNFe, QStringLiteral("contingencia: operador vai aguardar"),
                QStringLiteral("nota %1 | origem ").arg(n.numero) + normal.Texto());
        return false;
    }
    const TFormaEmissao escolhida = static_cast<TFormaEmissao>(valor);
    LogInfo(kNFe, QStringLiteral("forma de emissao escolhida"),
            QStringLiteral("nota %1 | ").arg(n.numero) + NomeTipoEmissaoNFe(escolhida) + QStringLiteral(" | origem ") +
                normal.Texto() + QStringLiteral(" | pendente ") + SimNao(pendente));
    // The reason is asked for before the number is changed, so cancelling here costs no number.
    if (escolhida != TFormaEmissao::teNormal &&
        !PedirMotivoDaContingencia(t, escolhida, escolhida == TFormaEmissao::teFSDA, forma.Motivo))
        return false;
    // The unanswered note may have been authorised, so a different emission type, and with it a
    // different key, needs a new number. A key signed for normal sending keeps its number when
    // normal is chosen again; one signed for an SVC gets a new number even then.
    if (pendente && escolhida != daChave && !RenumerarParaContingencia(t)) return false;
    forma.Forma = escolhida;
    // Normal sending has no reason or starting hour to record.
    if (escolhida == TFormaEmissao::teNormal) return true;
    if (escolhida == TFormaEmissao::teEPEC) MoverDataParaHoje(c, t.Codigo(), n);
    forma.DhContingencia = Relogio::Agora();
    // Reason and hour are stored before anything is sent or printed. If that fails the operation
    // stops, since the note would otherwise go out with data that the database doesn't hold.
    if (!GravarInicioNFe(c, t.Codigo(), forma.Motivo, forma.DhContingencia)) {
        MostrarErro(kContingencia, QStringLiteral("Não foi possível gravar a entrada em contingência desta NF-e. Nada foi enviado "
                                                  "nem impresso; o motivo está no NFe.log de hoje."));
        return false;
    }
    return true;
}

// Draws a new number, then moves the old one with its key and XML to the pending list and gives
// the note the new one. False means that the note wasn't changed and the caller must stop.
bool TContingenciaEditorNFe::RenumerarParaContingencia(TTransmissaoNFe& t) {
    TConexao& c = t.Dados().Conexao;
    const TNotaContingencia n = LerNota(c, t.Codigo());
    TNumeracaoFiscal numeracao(c);
    // Each call takes a number from the counter, so it must not be used just to look at the next
    // one.
    auto proximo = [&] { return numeracao.ProximoNumeroFiscal(QStringLiteral("55"), n.empresa, n.serie, n.nInicial, false); };
    int novo = 0;
    try {
        novo = proximo();
        // Skips numbers already used when the counter lags behind the notes. If it gives 101 while
        // 101 to 103 exist, the loop draws 102, 103 and 104 and stops at 104. It makes at most 20
        // extra draws, so a counter far behind doesn't hold up the operator.
        for (int i = 0; i < 20 && NumeroOcupado(c, n.empresa, n.serie, novo); ++i) {
            LogAviso(QStringLiteral("Fiscal"), QStringLiteral("numero de NF-e ja ocupado na serie"),
                     QStringLiteral("numero %1 serie %2 - contador atras da serie, avancando (contingencia)").arg(novo).arg(n.serie));
            novo = proximo();
        }
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("contingencia: numero novo"), MensagemDaExcecao(e));
        MostrarErro(kContingencia, QStringLiteral("Não foi possível trocar o número desta NF-e. Nada foi enviado; o motivo está no "
                                                  "NFe.log de hoje."));
        return false;
    }
    // Checked again because the loop may have ended on its limit, with the last number drawn not
    // yet tested.
    if (NumeroOcupado(c, n.empresa, n.serie, novo)) {
        MostrarErro(kContingencia, QStringLiteral("O contador de NF-e da série %1 está atrás das notas que já existem, e o sistema "
                                                  "não achou um número livre. Nada foi enviado; confira o Número Inicial no "
                                                  "cadastro da empresa.").arg(n.serie));
        return false;
    }
    // The old number, key and XML come from the snapshot taken at the top, before the note is
    // overwritten. They are needed later to void the number, or to cancel the note if it turns out
    // to be authorised.
    if (!TNumeroPendenteNFe::RegistrarERenumerar(c, t.Codigo(), n.empresa, n.serie, n.numero, n.chave, n.xml, novo,
                                                 ChaveAcesso::CodigoNumerico(novo))) {
        // The number drawn went to no note: back to the counter while it is
        // the series' last, else it is a gap the authority must be told of.
        QString queimado;
        if (numeracao.DevolverNumeroFiscalSemNota(QStringLiteral("55"), n.empresa, n.serie, novo)) {
            LogAviso(QStringLiteral("Fiscal"), QStringLiteral("numero de NF-e devolvido ao contador"),
                     QStringLiteral("numero %1 serie %2 - a troca de numero da contingencia falhou").arg(novo).arg(n.serie));
        } else {
            LogAviso(QStringLiteral("Fiscal"), QStringLiteral("numero de NF-e queimado na gravacao"),
                     QStringLiteral("numero %1 serie %2 - troca de numero da contingencia falhou; pendente de inutilizacao na Sefaz")
                         .arg(novo).arg(n.serie));
            queimado = QStringLiteral("\n\nO número %1 da série %2 já saiu do contador: inutilize-o na Sefaz para não deixar "
                                      "buraco na faixa.").arg(novo).arg(n.serie);
        }
        MostrarErro(kContingencia, QStringLiteral("Não foi possível trocar o número desta NF-e. Nada foi enviado; o motivo está no "
                                                  "NFe.log de hoje.") + queimado);
        return false;
    }
    // The old number is now in the pending list with its own record.
    LembrarEnvioSemRespostaNaoMarcado(t.Codigo(), false);
    Informar(QStringLiteral("Número novo"),
             QStringLiteral("A NF-e %1 tinha sido enviada à Sefaz e ficou sem resposta: ela pode ter sido autorizada. A emissão "
                            "segue com o número %2.").arg(n.numero).arg(novo),
             {}, QStringLiteral("O número %1 fica guardado e é inutilizado (ou cancelado, se tiver sido autorizado) na próxima "
                                "NF-e autorizada pela Sefaz.").arg(n.numero));
    return true;
}

// Issues the note in the form already held by t.Forma. An EPEC goes out before the note is stored,
// the note is stored before printing, and printing is left out while the EPEC has no registration
// number.
void TContingenciaEditorNFe::EmitirEmContingencia(TTransmissaoNFe& t) {
    TConexao& c = t.Dados().Conexao;
    const TFormaEmissao forma = t.Forma.Forma;
    const int numero = t.Numero();
    LogPasso(kNFe, QStringLiteral("contingencia: assinando e validando"),
             NomeTipoEmissaoNFe(forma) + QStringLiteral(" | nota %1").arg(numero));
    TResultadoEPEC epec;
    const bool ehEpec = forma == TFormaEmissao::teEPEC;
    if (ehEpec) {
        TContingenciaNFe::TransmitirEPEC(t.Componente(), epec);
        // A refusal stops before the update below, so the note stays open and another form can be
        // chosen. The other outcomes go on, because the EPEC may be registered.
        if (epec.Desfecho == TDesfechoEPEC::deRecusado) {
            MostrarEPECRecusado(numero, epec);
            return;
        }
    }
    const QString chave = t.Chave();
    // Key, signed XML and situation 7 are written in one statement. The later transmission and the
    // DANFE both work from this stored XML, so a note in situation 7 has to have it.
    Executar(c, QStringLiteral("update NFE_MASTER set CHAVE = :K, XML = :X, SITUACAO = '7', HORA_EMISSAO = :H, HORA_SAIDA = :H "
                               "where CODIGO = :C"),
             [&](TConsulta& q) {
                 q.Param("K").ComoTexto(chave);
                 q.Param("X").ComoTexto(QString::fromUtf8(t.XmlAssinado()));
                 q.Param("H").ComoDataHora(Relogio::Agora());
                 q.Param("C").ComoInteiro(t.Codigo());
             });
    // Covers an EPEC left without answer as well as one reported as already registered, since
    // neither brings the number that the DANFE must show.
    const bool semRegistro = ehEpec && epec.Desfecho != TDesfechoEPEC::deRegistrado;
    if (ehEpec) {
        // Saved whatever the outcome, so the note keeps what is known of its EPEC. The extra mark
        // records that something was sent under this key and may have been accepted.
        TContingenciaNFe::GravarEPEC(c, t.Codigo(), epec);
        if (semRegistro) MarcarEnvioSemRespostaNFe(c, t.Codigo());
    }
    LogInfo(kNFe, QStringLiteral("NF-e emitida em contingencia"),
            QStringLiteral("nota %1 | ").arg(numero) + NomeTipoEmissaoNFe(forma) + QStringLiteral(" | chave ") + chave +
                QStringLiteral(" | EPEC \"") + epec.Protocolo + QLatin1Char('"'));
    if (semRegistro) {
        Avisar(QStringLiteral("EPEC sem o número do registro"),
               QStringLiteral("A NF-e %1 ficou em CONTINGÊNCIA, mas o Ambiente Nacional não devolveu o número do registro do "
                              "EPEC.").arg(numero) + kDuasLinhas +
                   QStringLiteral("NÃO imprima o DANFE ainda: sem o número do registro ele não vale."),
               {}, QStringLiteral("Clique em Transmitir de novo: o sistema reenvia o EPEC com a mesma chave, ou transmite a nota "
                                  "se a Sefaz já tiver voltado."));
        // Leaves before printing. The next Transmitir takes the note through
        // TransmitirNotaEmContingencia, which sends the EPEC again if the state authority is still
        // down.
        return;
    }
    ImprimirDANFEContingencia(t, 2);
    const TNotaContingencia n = LerNota(c, t.Codigo());
    QString nota = QStringLiteral("Quando a Sefaz ") + n.uf +
                   QStringLiteral(" voltar, transmita a nota: Fiscal > NF-e, aba Contingência, Alterar e Transmitir.");
    if (ehEpec) nota += QStringLiteral(" EPEC sem a nota transmitida por mais de 168 horas bloqueia novos EPEC.");
    InformarSucesso(QStringLiteral("NF-e em contingência"),
                    QStringLiteral("A NF-e %1 foi emitida em ").arg(numero) + DescricaoTipoEmissaoNFe(forma) +
                        QStringLiteral(", e o DANFE foi para a impressão em 2 vias."),
                    {}, nota);
}

// Failures are logged and shown but not passed on: the note is already issued, and a printer
// problem mustn't look like a failed emission to the caller.
void TContingenciaEditorNFe::ImprimirDANFEContingencia(TTransmissaoNFe& t, int copias) {
    TDados& d = t.Dados();
    LogPasso(kNFe, QStringLiteral("contingencia: imprimindo o DANFE"), QStringLiteral("nota %1 | vias %2").arg(t.Numero()).arg(copias));
    try {
        TConsulta q(d.Conexao, QStringLiteral("select n.XML, n.CHAVE, n.SITUACAO, n.TRIB_FED, n.TRIB_EST, n.TRIB_MUN, p.PATHPDF, "
                                              "p.NCOPIAS from NFE_MASTER n left join VENDAS_PARAMETROS p on p.EMPRESA = "
                                              "n.FKEMPRESA where n.CODIGO = :C"));
        q.Param("C").ComoInteiro(t.Codigo());
        q.Abrir();
        // Read back from the database instead of taken from the transmission object, so the paper
        // shows the document that was stored and will be transmitted.
        const TNFe nfe = LerXmlNFe(q.Campo(0).ComoTexto().toUtf8());
        TEstadoContingenciaNFe estado;
        TContingenciaNFe::LerEstadoNFe(d.Conexao, t.Codigo(), estado);
        TDadosImpressao danfe;
        // Receives the copies asked for and the company's NCOPIAS, 1 when null, and returns how
        // many to print. It also completes the print data from the contingency state.
        const int vias = TContingenciaNFe::AjustarDANFEContingencia(danfe, q.Campo(1).ComoTexto().trimmed(),
                                                                    q.Campo(2).ComoTexto(), copias,
                                                                    q.Campo(7).EhNulo() ? 1 : q.Campo(7).ComoInteiro(), estado);
        danfe.tribFederal = q.Campo(3).ComoDecimal();
        danfe.tribEstadual = q.Campo(4).ComoDecimal();
        danfe.tribMunicipal = q.Campo(5).ComoDecimal();
        // Falls back to the computer's name when the terminal has none, so that printer and logo
        // can still be looked up.
        const TTerminalImpressao terminal = ImpressaoNFe::LerTerminal(
            d.Conexao, d.idEmpresa, d.nometerminal.trimmed().isEmpty() ? Getcomputer() : d.nometerminal.trimmed());
        danfe.logo = terminal.logo;
        QString pasta = TModoLocal::PastaPdfLocal(q.Campo(6).ComoTexto().trimmed());
        // Without a configured folder the PDF goes under the program's own folder.
        if (pasta.isEmpty()) pasta = PastaDoPrograma::Arquivo(QStringLiteral("PDF/NFe"));
        const QString pdf = ImpressaoNFe::ArquivoPdf(pasta, nfe);
        Danfe::PdfDanfe(nfe, danfe, pdf);
        // The PDF is generated once and sent to the printer once per copy, so the copies are
        // identical.
        for (int i = 0; i < vias; ++i) ImpressaoNFe::ImprimirPdf(pdf, terminal.impressoraSistema);
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("contingencia: DANFE nao impresso"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("DANFE não impresso"),
                    QStringLiteral("A NF-e foi emitida em contingência, mas o DANFE não foi impresso: ") + MensagemDaExcecao(e));
    }
}

// Picks the path from the emission type in the key: an SVC note goes to its SVC, an offline one to
// the normal authorizer once it is back, and any other type can only be reopened. The stored XML
// must exist, because it alone holds the key printed on the DANFE.
void TContingenciaEditorNFe::TransmitirNotaEmContingencia(TTransmissaoNFe& t) {
    TConexao& c = t.Dados().Conexao;
    const TNotaContingencia n = LerNota(c, t.Codigo());
    TEstadoContingenciaNFe estado;
    TContingenciaNFe::LerEstadoNFe(c, t.Codigo(), estado);
    const TFormaEmissao forma = TipoEmissaoDaChaveNFe(n.chave);
    LogPasso(kNFe, QStringLiteral("contingencia: transmitir a nota emitida"),
             QStringLiteral("nota %1 | %2 | EPEC \"%3\" | ultima recusa %4")
                 .arg(n.numero)
                 .arg(NomeTipoEmissaoNFe(forma), estado.EpecProtocolo)
                 .arg(estado.UltimaRecusa));
    if (n.xml.trimmed().isEmpty()) {
        MostrarErro(QStringLiteral("Sem XML"), QStringLiteral("Esta NF-e em contingência não tem o XML gravado, e só ele tem a chave "
                                                              "do DANFE que saiu. Procure o suporte antes de mexer nela."));
        return;
    }
    if (SVCValidaNFe(forma)) {
        TransmitirNaSVC(t, forma);
        return;
    }
    if (ContingenciaOfflineNFe(forma)) {
        const TStatusAutorizador normal = Status(t, TFormaEmissao::teNormal);
        // Comes before the EPEC test: once the authority is back the note itself is sent, even if
        // the EPEC number was never received.
        if (normal.Disponivel()) {
            TransmitirComAutorizadorNormal(t, forma, estado.UltimaRecusa);
            return;
        }
        // Still down and without a registration number, the note has no valid DANFE yet, so the
        // EPEC is tried again. With a number there is nothing to do but wait.
        if (forma == TFormaEmissao::teEPEC && estado.EpecProtocolo.isEmpty()) {
            ReenviarEPEC(t);
            return;
        }
        QString nota = QStringLiteral("Transmita de novo quando a Sefaz voltar.");
        if (forma == TFormaEmissao::teEPEC && estado.EpecRegistro.isValid()) {
            // Whole hours since registration, rounded down. After 100 hours and 30 minutes, 100
            // are counted and 68 remain; from 168 hours on the result is zero or less and the
            // message changes to the block.
            const int faltam = 168 - int(estado.EpecRegistro.secsTo(Relogio::Agora()) / 3600);
            nota += faltam > 0 ? QStringLiteral(" Faltam %1 horas para o EPEC sem a nota bloquear novos EPEC.").arg(faltam)
                               : QStringLiteral(" O EPEC já passou de 168 horas sem a nota: novos EPEC estão bloqueados até ela "
                                                "ser transmitida.");
        }
        Avisar(QStringLiteral("A Sefaz ainda não voltou"),
               QStringLiteral("A Sefaz ") + n.uf + QStringLiteral(" continua sem receber NF-e (") + normal.Texto() +
                   QStringLiteral("). A NF-e %1 continua em contingência.").arg(n.numero),
               {}, nota);
        return;
    }
    // Reached by the types that are neither SVC nor offline. No path sends them, so the operator
    // is offered to reopen the note.
    VoltarNotaParaAberta(t, QStringLiteral("A NF-e %1 foi assinada com o tipo de emissão %2 (").arg(n.numero).arg(CodigoTipoEmissao(forma)) +
                                DescricaoTipoEmissaoNFe(forma) +
                                QStringLiteral(") por uma versão antiga do sistema, e não foi enviada a lugar nenhum."));
}

// The key ties the note to this SVC. When the SVC isn't receiving there is no other destination
// for it, so the choice is to reopen the note or leave it as it is.
void TContingenciaEditorNFe::TransmitirNaSVC(TTransmissaoNFe& t, TFormaEmissao forma) {
    const TStatusAutorizador s = Status(t, forma);
    const QString nome = NomeTipoEmissaoNFe(forma);
    if (!s.Disponivel()) {
        VoltarNotaParaAberta(t, QStringLiteral("A NF-e %1 foi assinada para a ").arg(t.Numero()) + nome +
                                    QStringLiteral(" e nunca chegou a ela, e a ") + nome +
                                    QStringLiteral(" não está recebendo agora (") + s.Texto() +
                                    QStringLiteral("). Fora da SVC uma nota com esta chave não é autorizada."));
        return;
    }
    // The component is pointed at the SVC before the stored XML is loaded and sent. The XML isn't
    // rebuilt, so key and signature stay the same.
    t.Componente()->DefinirFormaEmissao(forma);
    t.CarregarXmlGuardado();
    int cStat = 0;
    // A refusal that came without a code is recorded as 1, so that it isn't stored as zero. Other
    // outcomes leave no mark here.
    if (t.EnviarNFe(cStat) == TResultadoEnvioNFe::Recusada)
        MarcarRecusaNFe(t.Dados().Conexao, t.Codigo(), qMax(1, cStat));
}

// Rebuilds the note with the same number and compares the result with the XML already issued. True
// means the new XML is loaded and may be sent; false means nothing may be sent, either because the
// reason is missing or because protected data changed.
bool TContingenciaEditorNFe::RefazerXML(TTransmissaoNFe& t, TFormaEmissao forma) {
    TConexao& c = t.Dados().Conexao;
    const TNotaContingencia n = LerNota(c, t.Codigo());
    TEstadoContingenciaNFe estado;
    TContingenciaNFe::LerEstadoNFe(c, t.Codigo(), estado);
    TFormaEmissaoNFe f;
    f.Forma = forma;
    f.DhContingencia = QDateTime::fromString(ValorDoIde(n.xml, QStringLiteral("dhCont")), Qt::ISODate);
    // The hour in the database takes precedence over the one in the stored XML; the present time
    // is the last resort. Keeping the first hour matters because the DANFE already handed out
    // shows it.
    if (estado.DhContingencia.isValid()) f.DhContingencia = estado.DhContingencia;
    if (!f.DhContingencia.isValid()) f.DhContingencia = Relogio::Agora();
    // The reason follows the same idea: the one in the issued XML, then the one kept on the note,
    // and as a last step the operator is asked.
    f.Motivo = NormalizarJustificativaNFe(ValorDoIde(n.xml, QStringLiteral("xJust")));
    if (!JustificativaValidaNFe(f.Motivo)) f.Motivo = NormalizarJustificativaNFe(n.motivo);
    if (!JustificativaValidaNFe(f.Motivo) && !PedirMotivoDaContingencia(t, forma, false, f.Motivo)) return false;
    // Set before Remontar, so the rebuilt XML is made with the original form, hour and reason
    // instead of being built as a normal note.
    t.Forma = f;
    LogPasso(kNFe, QStringLiteral("contingencia: refazendo o XML com o mesmo numero"), QStringLiteral("nota %1").arg(n.numero));
    t.Remontar();
    QString diferencas;
    // n was read before the rebuild, so its XML is the issued one. An empty list of differences
    // means that it is still the same document.
    TContingenciaNFe::CompararXMLs(n.xml, QString::fromUtf8(t.XmlAssinado()), diferencas);
    if (diferencas.trimmed().isEmpty()) return true;
    LogAviso(kNFe, QStringLiteral("contingencia: o XML refeito mudou o documento"), diferencas);
    MostrarErro(QStringLiteral("O XML refeito mudou"),
                QStringLiteral("Refeito agora, o XML desta NF-e não é mais o mesmo documento do DANFE que saiu, e a norma não deixa "
                               "mudar estes dados numa nota emitida em contingência. Nada foi enviado.\r\n\r\nDesfaça a mudança no "
                               "cadastro (ou envie o XML guardado), ou procure o contador."),
                LinhasDe(diferencas));
    return false;
}

// Sends a note issued offline to the authority that is now back. After an earlier refusal the
// operator chooses between a rebuilt XML and the stored one; a note without a refusal goes out as
// stored, with no question.
void TContingenciaEditorNFe::TransmitirComAutorizadorNormal(TTransmissaoNFe& t, TFormaEmissao forma, int ultimaRecusa) {
    // This sets the destination. The XML keeps the contingency type it was signed with, which is
    // why forma is still needed for a rebuild.
    t.Componente()->DefinirFormaEmissao(TFormaEmissao::teNormal);
    const bool refazer =
        ultimaRecusa >= 1 &&
        Confirmar(QStringLiteral("Refazer o XML?"),
                  QStringLiteral("A última transmissão desta NF-e foi recusada. A norma deixa gerar o XML de novo, com o MESMO número "
                                 "e série, para corrigir o que a Sefaz apontou -- desde que não mudem os valores e impostos, o "
                                 "remetente e o destinatário, nem as datas (MOC, Anexo III, 2.3.2).\r\n\r\nSIM = refaz o XML com o "
                                 "cadastro corrigido e confere que nada disso mudou.\r\nNÃO = envia de novo o XML guardado."),
                  {}, {}, QStringLiteral("Refazer e enviar"), QStringLiteral("Enviar o guardado"));
    if (refazer) {
        // RefazerXML has told the operator the cause already, and nothing has been sent.
        if (!RefazerXML(t, forma)) return;
    } else {
        t.CarregarXmlGuardado();
    }
    int cStat = 0;
    const TResultadoEnvioNFe r = t.EnviarNFe(cStat);
    if (r == TResultadoEnvioNFe::Autorizada) {
        // An authorisation shows that the authority is answering, so the numbers set aside by
        // RenumerarParaContingencia are dealt with now.
        t.ResolverNumerosPendentes();
        return;
    }
    // Without an answer there is no refusal to record, and the note stays in contingency for
    // another try.
    if (r != TResultadoEnvioNFe::Recusada) return;
    // The EPEC hasn't reached the state authority yet, which passes with time. It isn't recorded
    // as a refusal, so this answer doesn't lead to an offer to rebuild an XML that has nothing
    // wrong.
    if (cStat == 468) {
        LogAviso(kNFe, QStringLiteral("contingencia: o EPEC ainda nao chegou a origem"),
                 QStringLiteral("nota %1 | 468 - transmitir de novo em alguns minutos").arg(t.Numero()));
        return;
    }
    // At least 1 is stored, because the offer to rebuild depends on a last refusal of 1 or more. A
    // refusal with code 0 would otherwise be taken for none.
    MarcarRecusaNFe(t.Dados().Conexao, t.Codigo(), qMax(1, cStat));
}

// Sends the EPEC again from the stored XML, so it has the same key as the first try. If that one
// did arrive, the answer says so instead of creating a second registration.
void TContingenciaEditorNFe::ReenviarEPEC(TTransmissaoNFe& t) {
    TConexao& c = t.Dados().Conexao;
    t.CarregarXmlGuardado();
    const int numero = t.Numero();
    const QString uf = LerNota(c, t.Codigo()).uf;
    TResultadoEPEC r;
    TContingenciaNFe::TransmitirEPEC(t.Componente(), r);
    switch (r.Desfecho) {
    case TDesfechoEPEC::deRegistrado:
        TContingenciaNFe::GravarEPEC(c, t.Codigo(), r);
        // The note was marked as sent without answer when the first EPEC brought no number. With
        // the registration stored, that mark no longer applies.
        LimparPendenciasNFe(c, t.Codigo());
        // The first DANFE of this note, held back until the registration number existed.
        // GravarEPEC must come first, since printing reads the contingency state from the
        // database.
        ImprimirDANFEContingencia(t, 2);
        InformarSucesso(QStringLiteral("EPEC registrado"),
                        QStringLiteral("O EPEC da NF-e %1 foi registrado (%2) e o DANFE foi para a impressão em 2 vias.")
                            .arg(numero)
                            .arg(r.Protocolo),
                        {}, QStringLiteral("Transmita a nota quando a Sefaz ") + uf + QStringLiteral(" voltar."));
        return;
    // Nothing is stored, so the number remains unknown and no DANFE is printed. The note waits for
    // the state authority, and its DANFE then shows the authorisation protocol.
    case TDesfechoEPEC::deJaRegistrado:
        Avisar(QStringLiteral("EPEC já registrado"),
               QStringLiteral("O EPEC desta chave já está no Ambiente Nacional, mas o número do registro não voltou."), {},
               QStringLiteral("Transmita a nota quando a Sefaz ") + uf +
                   QStringLiteral(" voltar: autorizada, o DANFE sai com o protocolo de uso."));
        return;
    // The note is left as it was, and the next Transmitir may try the same EPEC again.
    case TDesfechoEPEC::deSemResposta:
        Avisar(QStringLiteral("Sem resposta"), QStringLiteral("O Ambiente Nacional não respondeu ao EPEC da NF-e %1.").arg(numero), {},
               QStringLiteral("Tente de novo em alguns minutos."));
        return;
    // A definite refusal: the key has no registration to support a DANFE, so the operator is
    // offered to reopen the note.
    case TDesfechoEPEC::deRecusado:
        VoltarNotaParaAberta(t, QStringLiteral("O EPEC da NF-e %1 foi recusado (cStat %2 - %3): nada foi registrado, e sem o "
                                               "registro o DANFE desta chave não vale.")
                                    .arg(numero)
                                    .arg(r.CStat)
                                    .arg(r.XMotivo));
        return;
    }
}

// Offers to undo the emission so the note can be issued again under the same number with a new
// key. True is returned when the note was really reopened; false covers both the operator's
// refusal and a row that no longer fits.
bool TContingenciaEditorNFe::VoltarNotaParaAberta(TTransmissaoNFe& t, const QString& explicacao) {
    LogAviso(kNFe, QStringLiteral("contingencia: nota que nao se transmite como esta"), explicacao);
    if (!Confirmar(QStringLiteral("Esta nota não se transmite como está"),
                   explicacao + kDuasLinhas +
                       QStringLiteral("A saída é emitir de novo, com o MESMO número: a nota volta a ABERTA e o próximo Transmitir a "
                                      "envia pela Sefaz (ou pela contingência que estiver valendo), com uma chave nova.") +
                       kDuasLinhas +
                       QStringLiteral("Se algum DANFE desta nota já saiu, ele deixa de valer: entregue ao cliente o DANFE novo, "
                                      "depois da autorização."),
                   {}, {}, QStringLiteral("Voltar a nota para aberta"), QStringLiteral("Deixar como está")))
        return false;
    int linhas = 0;
    TConexao& c = t.Dados().Conexao;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        // Clears the key, the XML and the marks of the contingency, since anything left would make
        // the new emission look like a repeat of the old one. The number isn't touched. The
        // condition on SITUACAO protects a note that another terminal has authorised in the
        // meantime: no row matches and nothing is erased.
        TConsulta q(c, QStringLiteral("UPDATE NFE_MASTER SET SITUACAO = '1', CHAVE = NULL, XML = NULL, PROTOCOLO = NULL, "
                                      "DH_CONTINGENCIA = NULL, ENVIO_SEM_RESPOSTA = NULL, CONT_RECUSA = NULL, EPEC_PROTOCOLO = NULL, "
                                      "EPEC_DH_REGISTRO = NULL, EPEC_XML = NULL WHERE CODIGO = :C AND SITUACAO = '7'"),
                    &tr);
        q.Param("C").ComoInteiro(t.Codigo());
        q.Executar();
        // Read inside the callback, while the query object still exists.
        linhas = q.RegistrosAfetados();
    });
    // Zero rows means the note had left situation 7 before the update, so it isn't announced as
    // open.
    if (linhas != 1) return false;
    // Tells the editor that the note must be saved before the next transmission, as the message
    // below also asks of the operator.
    t.PrecisaGravar = true;
    LogInfo(kNFe, QStringLiteral("contingencia: nota de volta a aberta"), QStringLiteral("nota %1").arg(t.Numero()));
    Informar(QStringLiteral("Nota aberta"),
             QStringLiteral("A NF-e %1 voltou a ABERTA. Clique em Gravar e depois em Transmitir.").arg(t.Numero()));
    return true;
}
