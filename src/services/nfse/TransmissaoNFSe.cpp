// The note of one group of an order's services: filled from the group, sent
// through the configured provider, re-sent in the national issuer's three
// known refusals, and its outcome written to the record, the order's
// timeline, the log and the billing result. Whatever happens to one group,
// the billing goes on with the next.
#include "services/nfse/FaturamentoNFSe.h"

#include "core/data/Formatacao.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/HoraLegal.h"
#include "services/OSController.h"
#include "services/nfse/DmNFSe.h"
#include "services/nfse/RegrasNFSe.h"
#include "services/os/BancoOS.h"

#include <QCoreApplication>

using namespace BancoOS;
using namespace RegrasNFSe;

namespace {
const QString kArea = QStringLiteral("NFSe");
const QString kCRLF = QStringLiteral("\r\n");

// The CR LF pair is replaced first, otherwise one line break would leave two replacements.
QString EmUmaLinha(const QString& t, const QString& troca = QStringLiteral(" ")) {
    return QString(t).replace(kCRLF, troca).replace(QLatin1Char('\r'), troca).replace(QLatin1Char('\n'), troca);
}

// A failure here is only logged. If it escaped after an authorised note was recorded, the handler
// in TransmitirGrupoNFSe would write SITUACAO 4 over that note.
void Evento(TDados& d, int os, const QString& texto) {
    try {
        TOSController::GravarEvento(d, os, QStringLiteral("FATURAMENTO"), texto);
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("evento da OS nao gravado"), QStringLiteral("OS %1 | %2").arg(os).arg(MensagemDaExcecao(e)));
    }
}

// MontarNota branches on this result: 3 takes the Simples rate, 1 the approximate taxes, and 2
// neither. An empty or unknown CRT gives 1.
int OpcaoSimples(const QString& crt) {
    if (crt == QLatin1String("1") || crt == QLatin1String("2")) return 3;
    if (crt == QLatin1String("4")) return 2;
    return 1;
}

// The Simples rate read fresh (the configuration may have changed it); the loaded one on a read failure.
double AliquotaSimples(TDados& d, const TEmpresaNFSe& e) {
    try {
        // The loaded rate is used only when the read raises; a rate read as zero stands, and
        // MontarNota then leaves pTotTribSN untouched.
        return DecimalDe(Valor(d, QStringLiteral("select ALIQUOTA_SIMPLES from EMPRESA where CODIGO = :E"), {{"E", e.codigo}}))
            .ParaDouble();
    } catch (const std::exception& ex) {
        LogAviso(kArea, QStringLiteral("aliquota do Simples: leitura do banco falhou, vale a da memoria"), MensagemDaExcecao(ex));
        return e.aliquotaSimples.ParaDouble();
    }
}

// Gathers the issuer, the customer and the group into one note without sending or recording
// anything. Texts are trimmed or cut here, so the later steps can use the note as it is.
TNotaNFSe MontarNota(TDados& d, TDmNFSe& nfse, const TEmpresaNFSe& e, const TTomadorNFSe& t, const TGrupoNFSe& g) {
    TNotaNFSe n;
    n.rps = g.rps;
    n.serie = g.serie;
    // The issuer's legal time, with its offset, whatever zone this computer is set to.
    n.emissao = HoraLegal::Agora(e.uf, QString::number(g.munPrestador));
    // The program's name and the blank take 11 of the 20 characters, which leaves 9 for the
    // version.
    n.verAplic = (QStringLiteral("Quintavera ") + QCoreApplication::applicationVersion()).trimmed().left(20);
    // Read once into the note: the same flag later fills AMBIENTE and chooses between the test
    // result and the production ones.
    n.homologacao = nfse.AmbienteHomologacao();
    n.municipioPrestador = g.munPrestador;
    n.cnpjPrestador = SoAlfanumericoMaiusculo(e.cnpj);
    n.imPrestador = e.im.trimmed();
    n.razaoPrestador = e.razao.trimmed();
    n.opSimpNac = OpcaoSimples(e.crt);
    const int crt = CRTDoTexto(e.crt);
    // Only CRT 2 gives 2; all other regimes, those outside the Simples included, give 1.
    n.regApTribSN = CRTSimplesMEEPP(crt) == 2 ? 2 : 1;
    if (n.opSimpNac == 3) {
        const double aliquota = AliquotaSimples(d, e);
        if (aliquota > 0) n.pTotTribSN = aliquota;
    } else if (n.opSimpNac == 1) {
        Decimal fed, est, mun;
        // The flag is set together with the three percentages, so a service without approximate
        // taxes is not shown as having zero taxes.
        if (TOSController::TributoAproximadoServico(d, g.nbs, g.lc116, fed, est, mun)) {
            n.comTributos = true;
            n.pTotTribFed = fed.ParaDouble();
            n.pTotTribEst = est.ParaDouble();
            n.pTotTribMun = mun.ParaDouble();
        }
    }
    n.docTomador = SoAlfanumericoMaiusculo(t.documento);
    n.nomeTomador = t.nome.trimmed();
    n.logradouroTomador = t.endereco.trimmed();
    n.numeroTomador = t.numero.trimmed();
    n.bairroTomador = t.bairro.trimmed();
    n.cepTomador = SoAlfanumericoMaiusculo(t.cep);
    n.municipioTomador = g.munTomador;
    // The service counts as rendered in the provider's city; SufixoIBSCBS passes the same city, so
    // the log agrees with the note.
    n.municipioPrestacao = g.munPrestador;
    n.cTribNac = g.lc116;
    n.cTribMun = g.codTribMun;
    n.discriminacao = g.discriminacao.left(2000);
    n.nbs = g.nbs;
    n.valorServicos = g.total.ParaDouble();
    n.aliquota = g.aliquotaIss.ParaDouble();
    n.valorIss = g.valorIss.ParaDouble();
    n.issRetido = g.issRetido;
    // aliquota keeps the group's rate, while pAliq is what EnviarComReenvios adds or removes; 0
    // stands for not informed. With the national provider, CRT 1 and a rate of 2.5, pAliq is 2.5
    // if the ISS is withheld and 0 if not.
    n.pAliq = InformarAliquotaISSNaDPS(crt, g.issRetido, nfse.ProvedorEhNacional()) ? n.aliquota : 0;
    // The group needs a classification code, because the CST is its first three characters:
    // "000001" gives "000".
    if (g.exigeIBSCBS && !g.cClassTrib.isEmpty()) {
        n.grupoIBSCBS = true;
        n.cIndOp = g.cIndOp;
        n.cClassTrib = g.cClassTrib;
        n.cst = g.cClassTrib.left(3);
    }
    return n;
}

// The log suffix of the IBS/CBS group, when it goes.
QString SufixoIBSCBS(const TDmNFSe& nfse, const TEmpresaNFSe& e, const TGrupoNFSe& g) {
    // The same condition as in MontarNota, so the log speaks of IBS/CBS only when the note carries
    // the group.
    if (!g.exigeIBSCBS || g.cClassTrib.isEmpty()) return {};
    uint8_t classe = 0;
    // An unknown code does not stop the note. The class stays at the provider and the warning is
    // the trace of that choice.
    if (!IncidenciaDoCIndOp(g.cIndOp, classe))
        LogAviso(kArea, QStringLiteral("cIndOp fora da tabela do Anexo VII - incidencia do IBS/CBS no prestador"),
                 QStringLiteral("OS %1 | cIndOp %2").arg(g.os).arg(g.cIndOp));
    // The provider's city goes in twice, as issuer and as place of service, so only a code of the
    // customer class can lead to another city.
    const int mun = MunicipioIncidenciaIBSCBS(g.cIndOp, g.munPrestador, g.munTomador, g.munPrestador);
    const QString nome = NomeMunicipioIncidenciaIBSCBS(g.cIndOp, g.munPrestador, g.munTomador, g.munPrestador,
                                                       g.nomeMunPrestador, g.nomeMunTomador, g.nomeMunPrestador);
    // The name and the description go in one arg call, so a percent sign followed by a digit in a
    // city's name is not taken for a place to fill.
    QString s = QStringLiteral(" | cIndOp %1 - IBS/CBS em %2 %3 (%4)").arg(g.cIndOp).arg(mun).arg(nome, DescricaoIncidencia(classe));
    if (g.comValores && nfse.ProvedorMontaNotaInteira()) {
        TCalculoIBSCBS c;
        // The net value loses the ISS only when the customer withholds it, while the base loses it
        // in both cases. A total of 1000.00 with ISS 50.00 not withheld has a net value of 1000.00
        // and a base of 950.00.
        const double liquido = g.total.ParaDouble() - (g.issRetido ? g.valorIss.ParaDouble() : 0);
        const double ibs = Decimal::Ler(e.aliqIbs).value_or(Decimal()).ParaDouble();
        const double cbs = Decimal::Ler(e.aliqCbs).value_or(Decimal()).ParaDouble();
        // These figures serve the log line only and are not put into the note. The whole IBS rate
        // goes in as the state's and the city's is 0, so vIBS, their sum, is the figure to show.
        CalcularIBSCBS(Relogio::Agora().date().year(), c, g.total.ParaDouble(), 0, g.valorIss.ParaDouble(), 0, 0, liquido, ibs, 0,
                       cbs, g.reducaoIBS.ParaDouble(), g.reducaoCBS.ParaDouble());
        s += QStringLiteral(" | base %1, IBS %2, CBS %3")
                 .arg(QString::number(c.vBC, 'f', 2), QString::number(c.vIBS, 'f', 2), QString::number(c.vCBS, 'f', 2));
    }
    return s;
}

int LoteDoEnvio(TDados& d, const TGrupoNFSe& g) {
    // A first send uses the RPS number as its batch number. A reused RPS takes a fresh one from
    // the generator, since the earlier attempt may already have used the RPS as its batch.
    // Generator values are not undone by a rollback, so gaps are normal.
    if (!g.reusado) return g.rps;
    try {
        return InteiroDe(Valor(d, QStringLiteral("select gen_id(GEN_NFSE_LOTE, 1) LOTE from RDB$DATABASE")));
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("nova tentativa sem a sequencia de lote - segue com o RPS"),
                 QStringLiteral("OS %1 | RPS %2 | %3").arg(g.os).arg(g.rps).arg(MensagemDaExcecao(e)));
        // Without the generator the send goes on with the RPS number instead of giving up the
        // note.
        return g.rps;
    }
}

// Sends, then re-sends at most once without/with the ISS rate and once
// without the municipal registration when the national issuer asks for it.
TRespostaNFSe EnviarComReenvios(TDmNFSe& nfse, TNotaNFSe& n, const TGrupoNFSe& g, int lote) {
    TRespostaNFSe resp = nfse.Emissor().Emitir(n, lote);
    // Replies in other layouts are returned as they came, without looking for the refusals below.
    if (!nfse.LayoutNacional()) return resp;
    // These flags end the loop. Each allows its change once, so there are at most three sends: the
    // first, one after the rate and one after the registration. Adding and removing the rate share
    // one flag, so a city that refuses it and then requires it cannot make the note go back and
    // forth.
    bool trocouAliquota = false, tirouIM = false;
    const QString ctx = QStringLiteral("%1 | OS %2 | RPS %3").arg(nfse.NomeProvedor()).arg(g.os).arg(g.rps);
    for (;;) {
        int classeAliquota = 0, classeIM = 0;
        for (const TErroNFSe& e : resp.Erros) {
            // With several errors the last one that has a class decides; class 0 does not erase an
            // earlier find.
            if (const int c = ClasseErroAliquotaISS(e.Codigo, e.Descricao)) classeAliquota = c;
            if (const int c = ClasseErroInscricaoMunicipal(e.Codigo, e.Descricao)) classeIM = c;
        }
        bool mudou = false;
        // A refusal counts only if a rate was sent; without one the new note would equal the one
        // just refused.
        if (classeAliquota == 1 && !trocouAliquota && n.pAliq > 0) {
            LogAviso(kArea, QStringLiteral("a prefeitura recusou a aliquota do ISS na DPS: reenviando sem o pAliq"), ctx);
            n.pAliq = 0;
            trocouAliquota = mudou = true;
        } else if (classeAliquota == 2 && !trocouAliquota && g.aliquotaIss > Decimal() && n.pAliq <= 0) {
            LogAviso(kArea, QStringLiteral("a prefeitura exige a aliquota do ISS na DPS: reenviando com o pAliq"),
                     ctx + QStringLiteral(" | ") + QString::number(g.aliquotaIss.ParaDouble(), 'f', 2) + QStringLiteral("%"));
            n.pAliq = g.aliquotaIss.ParaDouble();
            trocouAliquota = mudou = true;
        }
        // Not an else branch: when one reply complains of both the rate and the registration, both
        // changes go in the same re-send.
        if (classeIM == 1 && !tirouIM && nfse.ProvedorEhNacional() && !n.imPrestador.trimmed().isEmpty()) {
            LogAviso(kArea, QStringLiteral("o emissor nacional recusou a inscricao municipal na DPS (E0120): reenviando sem a IM"),
                     ctx);
            n.imPrestador.clear();
            tirouIM = mudou = true;
        }
        // Nothing left to change, so this reply is the final one, whether it succeeded or not.
        if (!mudou) return resp;
        // The corrected note goes with the same RPS and the same batch number.
        resp = nfse.Emissor().Emitir(n, lote);
    }
}

// What the result functions need from the list of errors. An empty texto means the reply had no
// errors, because each error adds a line, and TransmitirGrupoNFSe relies on that.
struct TLeituraErros {
    QString texto, tituloPagina;
    bool exigeAliquota = false, exigeIM = false, e0014 = false, semResposta = false, viuPagina = false;
};

TLeituraErros LerErros(const TRespostaNFSe& resp) {
    TLeituraErros l;
    for (const TErroNFSe& e : resp.Erros) {
        // A web page in the description is replaced by one sentence, so its markup does not reach
        // the record or the user. The title is taken from the first page only.
        if (RespostaEhPaginaHtml(e.Descricao)) {
            l.texto += e.Codigo + QStringLiteral(" - a resposta não veio do serviço de NFS-e") + kCRLF;
            if (!l.viuPagina) l.tituloPagina = TituloDaPaginaHtml(e.Descricao);
            l.viuPagina = true;
        } else {
            l.texto += e.Codigo + QStringLiteral(" - ") + RepararUtf8ComoAnsi(e.Descricao) + kCRLF;
        }
        // Only class 2, a requirement, is kept, since ResultadoDeErro turns it into advice for the
        // user. Class 1 remains as the provider's own text.
        if (ClasseErroAliquotaISS(e.Codigo, e.Descricao) == 2) l.exigeAliquota = true;
        if (ClasseErroInscricaoMunicipal(e.Codigo, e.Descricao) == 2) l.exigeIM = true;
        const QString codigo = e.Codigo.trimmed().toUpper();
        // Both kinds of code start the search for an existing note in ResultadoDeErro. They differ
        // in certainty: E0014 is an answer, while the two codes below leave open whether the note
        // was made.
        if (codigo == QLatin1String("E0014")) l.e0014 = true;
        if (codigo == QLatin1String("X999") || codigo == QLatin1String("E9999")) l.semResposta = true;
    }
    return l;
}

// (a) the homologation environment: nothing was issued, whatever the answer.
void ResultadoDeTeste(TDados& d, TDmNFSe& nfse, const TGrupoNFSe& g, const TRespostaNFSe& resp, TResultadoNFSeOS& r) {
    // The simulation's number only chooses the text. The record gets SITUACAO 4 with or without
    // it, so a test is not stored as an authorised note.
    const QString numero = resp.NumeroNota.trimmed().left(20);
    QString longo, curto;
    if (!numero.isEmpty()) {
        longo = QStringLiteral("TESTE OK (homologacao): XML validado pela prefeitura - nota NAO emitida; simulacao devolveu o "
                               "numero %1. Mude o Ambiente para Producao para emitir de verdade.")
                    .arg(numero);
        curto = QStringLiteral("TESTE OK - XML validado pela prefeitura (nota NAO emitida; simulacao com numero %1).").arg(numero);
    } else {
        longo = QStringLiteral("TESTE RECEBIDO (homologacao): a prefeitura recebeu o lote de teste, mas nao devolveu o numero da "
                               "simulacao - o processamento do lote NAO foi conferido. Nota NAO emitida. Use o Consultar em "
                               "NFS-e Emitidas para ver o resultado do lote antes de mudar o Ambiente para Producao.");
        curto = QStringLiteral("TESTE RECEBIDO - lote de teste recebido pela prefeitura, processamento NAO conferido (use o "
                               "Consultar em NFS-e Emitidas).");
    }
    Executar(d,
             QStringLiteral("update NFSE_MASTER set SITUACAO = '4', MOTIVO = :MOT, XML = :XML, PROTOCOLO = :PROT where CODIGO = :COD"),
             {{"MOT", longo.left(800)},
              {"XML", resp.XmlNFSe.isEmpty() ? resp.XmlEnviado : resp.XmlNFSe},
              {"PROT", TextoOuNulo(resp.Protocolo.trimmed().left(40))},
              {"COD", g.registro}});
    Evento(d, g.os, QStringLiteral("NFS-e de TESTE validada (LC116 %1, RPS %2) - nota nao emitida").arg(g.lc116).arg(g.rps));
    // The test counts in Emitidas although no note exists; the message tells the user so.
    ++r.Emitidas;
    r.Mensagem += QStringLiteral("LC116 ") + g.lc116 + QStringLiteral(": ") + curto + kCRLF;
    Q_UNUSED(nfse);
}

// Asks the national issuer for the note of the record's DPS (E0014, no answer).
TRecuperacaoDPS Recuperar(TDmNFSe& nfse, int registro, QString& msg) {
    // For other providers no query is made; the caller gets a failure and a message that it adds
    // to its own text.
    if (!nfse.ProvedorEhNacional()) {
        msg = QStringLiteral("A busca da NFS-e pela DPS só existe no Padrão Nacional.");
        return TRecuperacaoDPS::rdpsFalha;
    }
    QString numero;
    // The number is dropped here, as both callers use only the outcome and the message.
    return nfse.RecuperarNotaPelaDPS(registro, numero, msg);
}

// (b) refused or no answer.
void ResultadoDeErro(TDados& d, TDmNFSe& nfse, const TGrupoNFSe& g, const TRespostaNFSe& resp, TLeituraErros l,
                     TResultadoNFSeOS& r) {
    // The errors came by value, so the advice and the page notice added below stay inside this
    // function.
    const QString ctx = QStringLiteral("%1 | OS %2 | RPS %3").arg(nfse.NomeProvedor()).arg(g.os).arg(g.rps);
    // With a rate in the group EnviarComReenvios could add it by itself; the advice is for a
    // service that has none to send.
    if (l.exigeAliquota && g.aliquotaIss <= Decimal())
        l.texto += QStringLiteral("A prefeitura exige a alíquota do ISS nesta nota e o serviço está sem ela: informe o \"ISS %\" "
                                  "no cadastro do serviço (aba Tributação > Serviço / NFS-e) e fature de novo.") +
                   kCRLF;
    if (l.exigeIM)
        l.texto += QStringLiteral("O emissor nacional exige a Inscrição Municipal do prestador nesta nota: confira a Inscrição "
                                  "Municipal no cadastro da empresa (tem de ser a registrada na prefeitura) e fature de novo.") +
                   kCRLF;
    if (l.semResposta) {
        const QString bruto = resp.Envelope.trimmed();
        // The page may be in the raw reply even when no error description held it. A title already
        // found in the errors is kept.
        if (RespostaEhPaginaHtml(bruto)) {
            l.viuPagina = true;
            if (l.tituloPagina.isEmpty()) l.tituloPagina = TituloDaPaginaHtml(bruto);
        }
        LogAviso(kArea, QStringLiteral("envio sem resposta do servico: o que o endereco devolveu"),
                 ctx + QStringLiteral(" | ") +
                     (bruto.isEmpty() ? QStringLiteral("(o endereco nao devolveu nada)") : EmUmaLinha(bruto.left(600))));
        // Placed before the provider's text so that it survives the cuts to 800 characters in
        // MOTIVO and 180 in the timeline.
        if (l.viuPagina)
            l.texto.prepend(QStringLiteral("O endereço da prefeitura respondeu uma página de internet") +
                            (l.tituloPagina.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(l.tituloPagina)) +
                            QStringLiteral(", e não o serviço de NFS-e. É sinal de serviço fora do ar, em manutenção ou "
                                           "desativado (troca de provedor ou de endereço). Antes de faturar de novo, confira no "
                                           "portal da prefeitura se a nota saiu; se continuar, avise o suporte.") +
                            kCRLF);
    }
    // A refusal can come without any error listed, and the record still needs a reason. In the
    // update below, E0014 cancels the no-answer mark, because the issuer did answer; a refusal
    // with an answer also clears a mark left by an earlier attempt.
    if (l.texto.isEmpty()) l.texto = QStringLiteral("Retorno sem sucesso do provedor.");
    // Without an answer the city may have made the note: the record keeps the
    // moment, and is deleted only after a consult finds no note for it.
    Executar(d,
             QStringLiteral("update NFSE_MASTER set SITUACAO = '4', MOTIVO = :MOT, XML = :XML, ENVIO_SEM_RESPOSTA = case when cast(:SR "
                            "as integer) = 1 then current_timestamp else null end where CODIGO = :COD"),
             {{"MOT", l.texto.left(800)},
              {"XML", resp.XmlEnviado.isEmpty() ? resp.XmlNFSe : resp.XmlEnviado},
              {"SR", l.semResposta && !l.e0014 ? 1 : 0},
              {"COD", g.registro}});
    // The search comes after the update, so the refusal is on record even if the search raises.
    // Its message reaches the timeline, the log and the billing result, but not the MOTIVO just
    // written.
    QString recuperacao;
    if (l.e0014 || l.semResposta) {
        const TRecuperacaoDPS rec = Recuperar(nfse, g.registro, recuperacao);
        // The note was found, so the group counts as issued and returns before the error event,
        // log and counters.
        if (rec == TRecuperacaoDPS::rdpsRecuperada) {
            ++r.Emitidas;
            r.Mensagem += QStringLiteral("LC116 ") + g.lc116 + QStringLiteral(": ") + recuperacao + kCRLF;
            return;
        }
        // The hint is left out when the search reported rdpsOutraNota, since then the note found
        // is not the one to bring in.
        if (l.e0014 && nfse.ProvedorEhNacional() && rec != TRecuperacaoDPS::rdpsOutraNota)
            recuperacao = recuperacao.trimmed() +
                          QStringLiteral("\r\nA NFS-e desta DPS já existe no ambiente nacional: use F6 · Consultar na tela NFS-e "
                                         "Emitidas para trazê-la.");
        if (!recuperacao.isEmpty()) l.texto += kCRLF + recuperacao;
    }
    Evento(d, g.os, QStringLiteral("NFS-e do grupo LC116 %1 com ERRO: %2").arg(g.lc116, l.texto.left(180)));
    // E0014 prevails when both kinds of code came. A send without answer counts in SemResposta and
    // also in ComErro, so the two counters must not be added together.
    if (!l.semResposta || l.e0014) {
        LogErro(kArea, QStringLiteral("recusada pelo provedor"), ctx + QStringLiteral(" | ") + EmUmaLinha(l.texto.trimmed()));
    } else {
        LogErro(kArea, QStringLiteral("envio sem resposta do provedor"), ctx + QStringLiteral(" | ") + EmUmaLinha(l.texto.trimmed()));
        ++r.SemResposta;
    }
    ++r.ComErro;
    r.Mensagem += QStringLiteral("LC116 ") + g.lc116 + QStringLiteral(": ERRO - ") + l.texto + kCRLF;
}

// (c) authorised in production. What follows the record's update never raises.
void ResultadoAutorizado(TDados& d, TDmNFSe& nfse, const TGrupoNFSe& g, const TRespostaNFSe& resp, TResultadoNFSeOS& r) {
    const QString numero = resp.NumeroNota.trimmed();
    const QString xml = resp.XmlNFSe;
    QString chave = SoAlfanumericoMaiusculo(resp.ChaveNotaNacional);
    // The 50-character key is looked for in three places, in this order: the reply's own field,
    // the returned XML and the link. The link serves only when it is nothing but a key, 50
    // characters that the normalisation leaves unchanged; otherwise the key stays empty.
    if (chave.size() != 50) chave = TEmissorNacionalNFSe::ExtrairChaveNacional(xml);
    const QString link = resp.Link.trimmed();
    if (chave.size() != 50) chave = (link.size() == 50 && SoAlfanumericoMaiusculo(link) == link) ? link : QString();
    // Written before the event, the XML file and the consult, so a problem in those finds the
    // number already in the record. MOTIVO is cleared to drop the reason of an earlier failed
    // attempt.
    Executar(d,
             QStringLiteral("update NFSE_MASTER set SITUACAO = '2', NUMERO_NFSE = :NUM, CODIGO_VERIFICACAO = :CV, PROTOCOLO = :PROT, "
                            "LINK = :LINK, CHAVE_NACIONAL = :CHV, XML = :XML, MOTIVO = null where CODIGO = :COD"),
             {{"NUM", numero.left(20)},
              {"CV", TextoOuNulo(resp.CodigoVerificacao.trimmed().left(40))},
              {"PROT", TextoOuNulo(resp.Protocolo.trimmed().left(40))},
              {"LINK", TextoOuNulo(link.left(300))},
              {"CHV", TextoOuNulo(chave)},
              {"XML", xml},
              {"COD", g.registro}});
    Evento(d, g.os, QStringLiteral("NFS-e %1 autorizada (LC116 %2, RPS %3)").arg(numero, g.lc116).arg(g.rps));
    nfse.SalvarXmlNFSe(xml, false, numero, QString::number(g.rps));
    // The official note completes the record (its key, link and dates); the
    // note is authorised whatever the consult answers.
    try {
        QString completou;
        // Has its own handler because an exception here would otherwise end in ResultadoDeExcecao,
        // which would mark the authorised note as an error.
        nfse.HidratarNotaOficial(g.registro, completou, false);
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("nota autorizada nao completada pela consulta"),
                 QStringLiteral("NFSE_MASTER %1 | %2").arg(g.registro).arg(MensagemDaExcecao(e)));
    }
    LogInfo(kArea, QStringLiteral("autorizada"),
            QStringLiteral("%1 | OS %2 | RPS %3 | NFS-e %4").arg(nfse.NomeProvedor()).arg(g.os).arg(g.rps).arg(numero));
    ++r.Emitidas;
    r.Mensagem += QStringLiteral("LC116 %1: NFS-e %2 autorizada.").arg(g.lc116, numero) + kCRLF;
}

// (d) received in production without a number (a provider that processes batches later).
void ResultadoPendente(TDados& d, TDmNFSe& nfse, const TGrupoNFSe& g, const TRespostaNFSe& resp, TResultadoNFSeOS& r) {
    const QString protocolo = resp.Protocolo.trimmed();
    const QString motivo = QStringLiteral("Lote recebido pela prefeitura (protocolo %1), numero da NFS-e ainda nao devolvido. Este "
                                          "provedor processa o lote fora de linha: abra a tela NFS-e Emitidas e use o Consultar "
                                          "para buscar o numero.")
                               .arg(protocolo);
    // The protocol is kept for the later consult. No note came back, so the XML stored is the one
    // sent.
    Executar(d, QStringLiteral("update NFSE_MASTER set SITUACAO = '1', PROTOCOLO = :PROT, XML = :XML, MOTIVO = :MOT where CODIGO = :COD"),
             {{"PROT", protocolo.left(40)}, {"XML", resp.XmlEnviado}, {"MOT", motivo.left(800)}, {"COD", g.registro}});
    Evento(d, g.os,
           QStringLiteral("NFS-e do grupo LC116 %1 RECEBIDA sem numero (RPS %2, protocolo %3) - pendente de consulta")
               .arg(g.lc116)
               .arg(g.rps)
               .arg(protocolo));
    LogAviso(kArea, QStringLiteral("lote recebido sem numero"),
             QStringLiteral("%1 | OS %2 | RPS %3 | protocolo %4").arg(nfse.NomeProvedor()).arg(g.os).arg(g.rps).arg(protocolo));
    // Counted apart from Emitidas and ComErro: the batch was accepted, but its outcome is still
    // unknown.
    ++r.Pendentes;
    r.Mensagem += QStringLiteral("LC116 %1: RPS %2 recebido pela prefeitura (protocolo %3). O numero da NFS-e ainda nao saiu - use "
                                 "o Consultar na tela de NFS-e Emitidas.")
                      .arg(g.lc116)
                      .arg(g.rps)
                      .arg(protocolo) +
                  kCRLF;
}

// An exception while building, sending or reading: the record takes the text.
void ResultadoDeExcecao(TDados& d, TDmNFSe& nfse, const TGrupoNFSe& g, const QString& texto, TResultadoNFSeOS& r) {
    // This runs inside the handler of TransmitirGrupoNFSe, where nothing else would catch an
    // exception, so a failed update is logged here and the group goes on.
    try {
        Executar(d, QStringLiteral("update NFSE_MASTER set SITUACAO = '4', MOTIVO = :MOT where CODIGO = :COD"),
                 {{"MOT", texto.left(800)}, {"COD", g.registro}});
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("erro da transmissao nao gravado"),
                QStringLiteral("NFSE_MASTER %1 | %2").arg(g.registro).arg(MensagemDaExcecao(e)));
    }
    QString recuperacao;
    // The exception may have come after the request reached the issuer, for example while the
    // reply was being recorded. Asking for the note avoids reporting as failed one that exists.
    if (Recuperar(nfse, g.registro, recuperacao) == TRecuperacaoDPS::rdpsRecuperada) {
        ++r.Emitidas;
        r.Mensagem += QStringLiteral("LC116 ") + g.lc116 + QStringLiteral(": ") + recuperacao + kCRLF;
        return;
    }
    Evento(d, g.os, QStringLiteral("NFS-e do grupo LC116 %1 com ERRO: %2").arg(g.lc116, texto.left(180)));
    LogErro(kArea, QStringLiteral("excecao na transmissao"),
            QStringLiteral("OS %1 | RPS %2 | %3").arg(g.os).arg(g.rps).arg(EmUmaLinha(texto.trimmed())));
    ++r.ComErro;
    r.Mensagem += QStringLiteral("LC116 ") + g.lc116 + QStringLiteral(": ERRO - ") + texto + kCRLF;
    // The search's message follows the error on its own line and goes only to the billing result.
    if (!recuperacao.isEmpty()) r.Mensagem += recuperacao + kCRLF;
}
}  // namespace

void TransmitirGrupoNFSe(TDados& d, TDmNFSe& nfse, const TEmpresaNFSe& empresa, const TTomadorNFSe& tomador,
                         const TGrupoNFSe& g, TResultadoNFSeOS& r) {
    try {
        TNotaNFSe nota = MontarNota(d, nfse, empresa, tomador, g);
        const int lote = LoteDoEnvio(d, g);
        // Logged before the send, so an attempt that hangs or breaks off still leaves its RPS and
        // batch number in the log.
        LogPasso(kArea, QStringLiteral("transmitindo"),
                 QStringLiteral("%1 | OS %2 | RPS %3 | lote %4").arg(nfse.NomeProvedor()).arg(g.os).arg(g.rps).arg(lote) +
                     SufixoIBSCBS(nfse, empresa, g));
        // The environment is recorded before the send, so the row shows where the note went even
        // if no answer comes. Failing to write it is not a reason to hold the note back.
        try {
            Executar(d, QStringLiteral("update NFSE_MASTER set AMBIENTE = :A where CODIGO = :C"),
                     {{"A", nota.homologacao ? QStringLiteral("1") : QStringLiteral("0")}, {"C", g.registro}});
        } catch (const std::exception& e) {
            LogAviso(kArea, QStringLiteral("ambiente do envio nao gravado"),
                     QStringLiteral("NFSE_MASTER %1 | %2").arg(g.registro).arg(MensagemDaExcecao(e)));
        }
        const TRespostaNFSe resp = EnviarComReenvios(nfse, nota, g, lote);
        const TLeituraErros erros = LerErros(resp);
        // The order of these tests matters. A refused test falls through to the error branch like
        // a production note, and a reply that claims success but lists errors goes there too.
        // After that only clean production successes remain, and the number separates authorised
        // from pending.
        if (nota.homologacao && resp.Sucesso && erros.texto.isEmpty())
            ResultadoDeTeste(d, nfse, g, resp, r);
        else if (!resp.Sucesso || !erros.texto.isEmpty())
            ResultadoDeErro(d, nfse, g, resp, erros, r);
        else if (!resp.NumeroNota.trimmed().isEmpty())
            ResultadoAutorizado(d, nfse, g, resp, r);
        else
            ResultadoPendente(d, nfse, g, resp, r);
    } catch (const std::exception& e) {
        // Also catches what the result functions raise. If the update in ResultadoAutorizado
        // fails, the note exists without its number on record, and the search in
        // ResultadoDeExcecao gets a chance to find it.
        ResultadoDeExcecao(d, nfse, g, MensagemDaExcecao(e), r);
    }
}
