/*
 * Takes a saved manifest through transmission to the authority, or through off-line issue when the
 * authority is down. Transmitir runs the checks that need the operator and then TransmitirMDFe,
 * which chooses by the row's situation: 'O' resends the XML already issued on paper, 'A' first
 * asks about a stored key and only then sends or issues. The row is the shared state between
 * steps: key and signed XML are written before the send, so an unanswered one can be queried later
 * under the same key. Methods therefore read the row again after a step that may have changed it.
 */
#include "fiscal/transport/mdfe/TransmissaoMDFe.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/rules/ContingenciaDFe.h"
#include "fiscal/transport/NumeroPendenteDFe.h"
#include "fiscal/transport/mdfe/ConsoleMDFe.h"
#include "fiscal/transport/mdfe/ContingenciaMDFe.h"
#include "fiscal/transport/mdfe/DamdfeMDFe.h"
#include "fiscal/transport/mdfe/DocumentoMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <libxml/tree.h>

namespace {
const QString kMDFe = QStringLiteral("MDFe");
const TTabelaDFe& Tabela() { return TabelaDFe(TDocumentoFiscal::dfMDFe); }
const QString kCRLF = QStringLiteral("\r\n");

// Runs one update of the manifest in its own transaction. The text in sets is spliced into the
// SQL, so it must be a fixed fragment with its values as parameters, and preencher has to bind
// each parameter the fragment names; CODIGO is bound here.
void Gravar(TConexao& c, int codigo, const QString& sets, const std::function<void(TConsulta&)>& preencher) {
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta q(c, QStringLiteral("update MDFE_MASTER set %1 where CODIGO = :CODIGO").arg(sets), &tr);
        preencher(q);
        q.Param("CODIGO").ComoInteiro(codigo);
        q.Executar();
    });
}

// The parts of a manifest's XML that tie it to a printed DAMDFE, plus the cMDF needed to build the
// same key again.
struct TIdentidade {
    QString chave, dhEmi, tpEmis;
    int cMDF = 0;
};
TIdentidade Identidade(const QByteArray& xml) {
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* raiz = RaizXml(doc.get());
    xmlNode* ide = BuscarXml(raiz, "ide");
    // The Id attribute is "MDFe" followed by the 44 digits, so dropping 4 characters leaves the
    // key alone. A cMDF that isn't a number becomes 0.
    return {AtributoXml(BuscarXml(raiz, "infMDFe"), "Id").mid(4), TextoDe(ide, "dhEmi"), TextoDe(ide, "tpEmis"), TextoDe(ide, "cMDF").toInt()};
}
// What makes a redone manifest another document than the DAMDFE that left.
QStringList CompararXmlRefeito(const QByteArray& guardado, const QByteArray& novo) {
    const TIdentidade a = Identidade(guardado), b = Identidade(novo);
    QStringList d;
    if (a.chave != b.chave) d << QStringLiteral("chave: %1 -> %2").arg(a.chave, b.chave);
    if (a.dhEmi != b.dhEmi) d << QStringLiteral("dhEmi: %1 -> %2").arg(a.dhEmi, b.dhEmi);
    if (a.tpEmis != b.tpEmis) d << QStringLiteral("tpEmis: %1 -> %2").arg(a.tpEmis, b.tpEmis);
    // An empty list means the same document; otherwise each entry shows the old and the new value
    // for the operator.
    return d;
}
}  // namespace

// A snapshot of the row with its company, fiscal parameters, route and contingency state. It
// doesn't follow later writes, so code that needs the new values has to call Ler again.
struct TTransmissaoMDFe::TLinha {
    int Numero = 0, Empresa = 0, IdCidade = 0, cUF = 0;
    QString Serie, Situacao, Chave, Xml, UFInicio, UFFim, Placa, Tipo, UFEmpresa, CNPJ, PastaMDFe;
    QDate DataEmissao;
    QStringList Percurso;
    TEstadoContingenciaDFe Estado;
    // True when a send got no answer and the row has a full key, which is what makes a resend or a
    // query under that key possible.
    bool Pendente() const { return Estado.EnvioSemResposta.isValid() && Chave.size() == 44; }
};

TTransmissaoMDFe::TTransmissaoMDFe(TConexao& c, TComponenteMDFe comp, int codigo, int usuario)
    : m_conexao(c), m_comp(std::move(comp)), m_codigo(codigo), m_usuario(usuario) {}

TTransmissaoMDFe::TLinha TTransmissaoMDFe::Ler() const {
    TConsulta q(m_conexao, QStringLiteral("select m.NUMERO_MDFE, m.FK_EMPRESA, m.SERIE, m.SITUACAO, m.CHAVE, m.XML, m.UF_INICIO, m.UF_FIM, "
                                          "m.PLACA, m.TIPO, m.DATA_EMISSAO, e.ID_CIDADE, e.UF, e.CNPJ, p.MDFE_PATH_MDFE from MDFE_MASTER m "
                                          "left join EMPRESA e on e.CODIGO = m.FK_EMPRESA left join VENDAS_PARAMETROS p on p.EMPRESA = "
                                          "m.FK_EMPRESA where m.CODIGO = :C"));
    q.Param("C").ComoInteiro(m_codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O MDF-e %1 não foi encontrado.").arg(m_codigo));
    // Null becomes an empty text, so the number columns read through it come out as 0 when null or
    // not numeric.
    auto t = [&](int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed(); };
    TLinha l;
    l.Numero = t(0).toInt();
    l.Empresa = t(1).toInt();
    l.Serie = t(2);
    l.Situacao = t(3).toUpper();
    l.Chave = t(4);
    // Read outside the helper so the signed XML keeps its text exactly as stored, without the
    // trim.
    l.Xml = q.Campo(5).EhNulo() ? QString() : q.Campo(5).ComoTexto();
    l.UFInicio = t(6).toUpper();
    l.UFFim = t(7).toUpper();
    l.Placa = t(8).toUpper();
    l.Tipo = t(9).toUpper();
    // Left invalid when null; later steps test isValid to choose another date.
    if (!q.Campo(10).EhNulo()) l.DataEmissao = q.Campo(10).ComoData();
    l.IdCidade = t(11).toInt();
    l.UFEmpresa = t(12).toUpper();
    l.CNPJ = LimparDocumento(t(13));
    l.PastaMDFe = t(14);
    l.cUF = CodigoUFEmpresa(m_conexao, l.Empresa);
    TConsulta p(m_conexao, QStringLiteral("select UF from MDFE_PERCURSO where FK_MDFE_MASTER = :C order by CODIGO"));
    p.Param("C").ComoInteiro(m_codigo);
    p.Abrir();
    for (; !p.Eof(); p.Proximo()) l.Percurso << (p.Campo(0).EhNulo() ? QString() : p.Campo(0).ComoTexto());
    TContingenciaDFe::LerEstado(m_conexao, Tabela(), m_codigo, l.Estado);
    return l;
}

// Returns each end of the trip found in the route grid once, ignoring case, spaces and blank rows.
// With SP to BA and a grid of "mg", "sp", "SP" the result is "SP"; an empty text means there is no
// repetition.
QString TTransmissaoMDFe::UFsRepetidasNoPercurso(const QStringList& percurso, const QString& ufInicio, const QString& ufFim) {
    QStringList r;
    const QString ini = ufInicio.trimmed().toUpper(), fim = ufFim.trimmed().toUpper();
    for (const QString& uf : percurso) {
        const QString u = uf.trimmed().toUpper();
        if (!u.isEmpty() && (u == ini || u == fim) && !r.contains(u)) r << u;
    }
    return r.join(QStringLiteral(", "));
}

QString TTransmissaoMDFe::NotaDoPrazo(const QDateTime& agora, const QDateTime& base) {
    QString nota = QStringLiteral("Transmita de novo quando a Sefaz voltar.");
    // Above 0 the note tells the hours left, at exactly 0 it says the deadline has passed, and a
    // negative result adds no sentence about the deadline.
    const int h = HorasRestantesContingencia(agora, base);
    if (h > 0) nota += QStringLiteral(" Faltam %1 horas para as 168 horas da emissão (Ajuste SINIEF 21/10, cl. 12ª).").arg(h);
    else if (h == 0) nota += QStringLiteral(" O prazo de 168 horas da emissão JÁ VENCEU: transmita assim que puder e fale com o contador.");
    return nota;
}

// ---------------------------------------------------------------- pre-checks

bool TTransmissaoMDFe::ConferirEmpresa(const TLinha& l) {
    // Of the four checks, this is the one the operator can't override: the state and city codes go
    // into the key and the issuer's data, so the XML can't be built without them.
    if (CidadeDaEmpresaValida(l.cUF, l.IdCidade)) return true;
    LogAviso(kMDFe, QStringLiteral("transmissao recusada: cadastro da empresa sem o codigo do municipio"),
             QStringLiteral("UF=%1 ID_CIDADE=%2 cUF=%3").arg(l.UFEmpresa).arg(l.IdCidade).arg(l.cUF));
    Avisar(QStringLiteral("Cadastro da empresa"),
           QStringLiteral("O MDF-e não pode ser montado com o cadastro da empresa como está: UF \"%1\" e código do município %2.")
                   .arg(l.UFEmpresa).arg(l.IdCidade) + kCRLF + kCRLF +
               QStringLiteral("A chave de acesso começa pelo código do estado, e o emitente leva o código do município (7 dígitos, "
                              "começando pelo do estado). Os dois saem da cidade escolhida no cadastro da empresa.") + kCRLF + kCRLF +
               QStringLiteral("Acerte em Configurações > Empresa: selecione a empresa, F3 · Alterar, e na aba Dados Básico escolha a "
                              "Cidade na lista e saia do campo com Tab. Confira o UF, grave com F5 e transmita de novo."));
    return false;
}

bool TTransmissaoMDFe::ConferirPercurso(const TLinha& l) {
    const QString repetidas = UFsRepetidasNoPercurso(l.Percurso, l.UFInicio, l.UFFim);
    // A repeated state is only a warning. The answer to the question is the result, and "Sim" lets
    // the transmission go on with the grid as it is.
    if (repetidas.isEmpty()) return true;
    return Confirmar(QStringLiteral("Percurso"),
                     QStringLiteral("A UF de origem ou de destino está na grade do Percurso: ") + repetidas + QStringLiteral(".") + kCRLF +
                         kCRLF + QStringLiteral("O percurso leva só as UFs do meio da viagem, na ordem em que o veículo passa. A de "
                                                "origem (%1) e a de destino (%2) já vão no manifesto, e repetidas na grade a Sefaz "
                                                "recusa com 663 - Percurso informado inválido.").arg(l.UFInicio, l.UFFim) +
                         kCRLF + kCRLF + QStringLiteral("Tire-as da grade do Percurso (CTRL + Delete) antes de transmitir. Transmitir "
                                                        "mesmo assim?"),
                     {}, {}, QStringLiteral("Sim"), QStringLiteral("Não"));
}

bool TTransmissaoMDFe::ConferirPlaca(const TLinha& l) {
    // Counts the company's other manifests with this plate that are authorised ('T') or issued
    // off-line ('O'). The manifest's own code is excluded, and a closed or cancelled one doesn't
    // count.
    TConsulta q(m_conexao, QStringLiteral("select count(*) from MDFE_MASTER where FK_EMPRESA = :E and PLACA = :P and CODIGO <> :C "
                                          "and SITUACAO in ('T', 'O')"));
    q.Param("E").ComoInteiro(l.Empresa);
    q.Param("P").ComoTexto(l.Placa);
    q.Param("C").ComoInteiro(m_codigo);
    q.Abrir();
    if (q.Campo(0).ComoInteiro() < 1) return true;
    return Confirmar(QStringLiteral("Atenção"),
                     QStringLiteral("Existe MDFe Transmitido (ou emitido em contingencia) em aberto (nao encerrado) para a placa %1.")
                             .arg(l.Placa) + kCRLF +
                         QStringLiteral("A SEFAZ rejeita um novo MDFe para a mesma placa enquanto outro nao for encerrado.") + kCRLF +
                         QStringLiteral("Continuar mesmo assim?"),
                     {}, {}, QStringLiteral("Sim"), QStringLiteral("Não"));
}

bool TTransmissaoMDFe::ConferirPagamento(const TLinha& l) {
    // Only these three carrier types lead to the payment question; another type, or none, passes
    // without a query.
    if (l.Tipo != QLatin1String("TAC") && l.Tipo != QLatin1String("ETC") && l.Tipo != QLatin1String("CTC")) return true;
    TConsulta q(m_conexao, QStringLiteral("select count(*) from MDFE_PAGTO where FK_MDFE_MASTER = :C"));
    q.Param("C").ComoInteiro(m_codigo);
    q.Abrir();
    if (q.Campo(0).ComoInteiro() > 0) return true;
    return Confirmar(QStringLiteral("Atenção"),
                     QStringLiteral("MDFe com tipo de transportador %1 exige dados de Pagamento da Operacao (CIOT).").arg(l.Tipo) + kCRLF +
                         QStringLiteral("Use F9 - Complementos para cadastrar antes de transmitir.") + kCRLF + kCRLF +
                         QStringLiteral("Continuar mesmo assim?"),
                     {}, {}, QStringLiteral("Sim"), QStringLiteral("Não"));
}

// Returns false when the situation doesn't allow sending or a check was refused. True means only
// that the flow ran to its end: the operator may have chosen to wait or the authority may have
// refused, so the outcome has to be read from the row.
bool TTransmissaoMDFe::Transmitir() {
    const TLinha l = Ler();
    // An 'O' manifest skips the checks because its document is already issued and printed, and
    // what is sent is that document. Anything other than 'O' or 'A', such as 'T' or 'D', is not
    // transmitted.
    if (l.Situacao != QLatin1String("O")) {
        if (l.Situacao != QLatin1String("A")) return false;
        // The checks stop at the first refusal, so the operator doesn't answer the remaining
        // questions for nothing.
        if (!ConferirEmpresa(l) || !ConferirPercurso(l) || !ConferirPlaca(l) || !ConferirPagamento(l)) return false;
    }
    TransmitirMDFe();
    return true;
}

// ---------------------------------------------------------------- the flow

void TTransmissaoMDFe::TransmitirMDFe() {
    // A call made while a transmission of this object is running returns at once, so the same
    // manifest isn't sent twice.
    if (m_transmitindo) return;
    m_transmitindo = true;
    // Read again because the row may have changed while the questions of Transmitir were on
    // screen.
    TLinha l = Ler();
    const QString evento = QStringLiteral("transmitir MDF-e %1").arg(l.Numero);
    QElapsedTimer relogio;
    relogio.start();
    LogPasso(kMDFe, evento);
    // Used on both the normal and the error way out: it frees the flag and logs the situation
    // reached. A failure to read the row is swallowed here, or it would replace the original error
    // on its way to the caller.
    auto fim = [&] {
        m_transmitindo = false;
        QString situacao;
        try {
            situacao = Ler().Situacao;
        } catch (...) {
        }
        LogInfo(kMDFe, evento, QStringLiteral("situacao=%1 | %2 ms").arg(situacao).arg(relogio.elapsed()));
    };
    try {
        if (l.Situacao == QLatin1String("O")) {
            TransmitirContingencia(l);
        } else {
            // A stored key and XML come from an earlier send. They are usable only when complete
            // and when the key passes the local check; otherwise the manifest is built again from
            // the database.
            bool usavel = l.Chave.size() == 44 && !l.Xml.trimmed().isEmpty();
            if (usavel && !ChaveAcesso::Valida(l.Chave)) {
                LogAviso(kMDFe, QStringLiteral("chave gravada nao passa na conferencia local; o manifesto sera montado de novo"), l.Chave);
                usavel = false;
            }
            TResultadoEnvioDFe r;
            // Asked before anything is built or sent: if the earlier send was authorised and its
            // answer lost, a new XML would be a second document for the same trip. The short
            // circuit skips the query when there is no usable key.
            if (usavel && TContingenciaMDFe::ConsultarChave(m_comp, l.Xml.toUtf8(), r)) {
                AplicarAutorizacao(l, r);
                InformarSucesso(QStringLiteral("MDF-e já autorizado"),
                                QStringLiteral("O MDF-e %1 já estava autorizado na Sefaz: a resposta do envio anterior se perdeu no "
                                               "caminho. O protocolo %2 foi recuperado e o MDF-e está TRANSMITIDO.")
                                    .arg(l.Numero).arg(r.Protocolo));
                RegularizarPendentes(l);
            } else {
                TFormaEmissao forma = TFormaEmissao::teNormal;
                // False means the operator will wait or that a number change or the contingency
                // entry couldn't be stored; nothing is sent in these cases.
                if (EscolherFormaEmissao(l, forma)) {
                    // The choice may have given the manifest another number or recorded the
                    // contingency, so the earlier snapshot no longer serves.
                    l = Ler();
                    // The same XML goes again only if its send is still unanswered and its key was
                    // built for the chosen form. A key carries its emission type, so a different
                    // form needs a new document.
                    if (usavel && l.Pendente() && TipoEmissaoDaChave(l.Chave) == forma) {
                        LogInfo(kMDFe, QStringLiteral("reenvio com a mesma chave"), QStringLiteral("numero %1").arg(l.Numero));
                        TResultadoEnvioDFe e;
                        TContingenciaMDFe::Enviar(m_comp, l.Xml.toUtf8(), e);
                        TratarResultadoEnvio(l, e);
                    } else if (forma == TFormaEmissao::teContingencia) {
                        // Numbers left pending aren't settled on this path, since that needs the
                        // authority; TransmitirContingencia does it before sending this manifest.
                        EmitirOffline(l);
                    } else {
                        RegularizarPendentes(l);
                        EnviarNovo(l);
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        // An Excecao is logged with its own class name and other errors as "Exception". The error
        // is raised again after the cleanup, so the caller still has to handle it.
        const auto* x = dynamic_cast<const Excecao*>(&e);
        LogErro(kMDFe, evento, (x ? x->Classe() : QStringLiteral("Exception")) + QStringLiteral(": ") + MensagemDaExcecao(e));
        fim();
        throw;
    }
    fim();
}

// Decides between normal and off-line issue, and prepares the row for the choice. It asks only
// when the authority is unavailable or an earlier send is unanswered; otherwise it returns normal
// without a dialog.
bool TTransmissaoMDFe::EscolherFormaEmissao(const TLinha& l, TFormaEmissao& forma) {
    forma = TFormaEmissao::teNormal;
    const bool pendente = l.Pendente();
    const TFormaEmissao tipoChave = pendente ? TipoEmissaoDaChave(l.Chave) : TFormaEmissao::teNormal;
    const TStatusAutorizador status = TContingenciaMDFe::ConsultarStatus(m_comp);
    if (!status.Indisponivel() && !pendente) return true;
    // The positions matter: 0 waits, 1 sends normally and 2 goes off-line. The default button and
    // the tests on the answer below use these same indexes, so a change of order has to reach all
    // of them.
    const QStringList botoes = {QStringLiteral("Aguardar"), QStringLiteral("Enviar normal"), QStringLiteral("Off-line")};
    const QStringList linhas = {
        QStringLiteral("Off-line: imprime o DAMDFE em papel comum, com a faixa de EMISSÃO EM CONTINGÊNCIA."),
        QStringLiteral("   O MDF-e vai à Sefaz quando ela voltar, em no máximo 168 horas da emissão."),
        pendente ? QStringLiteral("Enviar normal: tenta a Sefaz de novo, com a MESMA chave do envio sem resposta.")
                 : QStringLiteral("Enviar normal: tenta a Sefaz de novo."),
        QStringLiteral("Aguardar: não faz nada agora; o MDF-e continua aberto.")};
    QString titulo, mensagem;
    int padrao;
    if (status.Indisponivel()) {
        titulo = QStringLiteral("Sefaz fora do ar");
        mensagem = QStringLiteral("O autorizador do MDF-e não está recebendo agora (") + status.Texto() + QStringLiteral(").");
        // With the authority down the default is off-line. In the other branch it is answering
        // again, and the default becomes the normal send, which repeats the same manifest and can
        // recover its protocol.
        padrao = 2;
    } else {
        titulo = QStringLiteral("Sefaz sem resposta");
        mensagem = QStringLiteral("O último envio deste MDF-e ficou sem resposta, e o autorizador responde agora que está recebendo. O "
                                  "recomendado é Enviar normal: vai o MESMO manifesto, e se o primeiro envio tiver passado o sistema "
                                  "recupera o protocolo.");
        padrao = 1;
    }
    mensagem += kCRLF + kCRLF + QStringLiteral("Como emitir o MDF-e número %1?").arg(l.Numero);
    const QString nota = pendente ? QStringLiteral("Este número já foi enviado sem resposta: no off-line o MDF-e sai com NÚMERO NOVO, e o "
                                                   "número %1 é cancelado (se tiver sido autorizado) quando a Sefaz voltar.").arg(l.Numero)
                                  : QStringLiteral("Em contingência o DAMDFE tem de ir impresso com a carga (Ajuste SINIEF 21/10, cl. 11ª, § 5º).");
    const int b = Escolher(titulo, mensagem, botoes, linhas, nota, padrao);
    // Any answer other than the two sending buttons counts as waiting, so leaving the dialog
    // without a choice can't issue a document.
    if (b != 1 && b != 2) {
        LogInfo(kMDFe, QStringLiteral("contingencia: operador vai aguardar"),
                QStringLiteral("numero %1 | origem %2").arg(l.Numero).arg(status.Texto()));
        return false;
    }
    forma = b == 2 ? TFormaEmissao::teContingencia : TFormaEmissao::teNormal;
    LogInfo(kMDFe, QStringLiteral("forma de emissao escolhida"),
            QStringLiteral("numero %1 | %2 | origem %3 | pendente %4")
                .arg(l.Numero).arg(NomeTipoEmissao(TDocumentoFiscal::dfMDFe, forma), status.Texto(), pendente ? "True" : "False"));
    // Example: a key built as normal is pending and the operator picks off-line. The new document
    // would have another key under a number the authority may already have authorised, so the
    // number is changed first. Picking normal keeps both number and key.
    if (pendente && forma != tipoChave && !TrocarNumeroPendente(l)) return false;
    if (forma == TFormaEmissao::teContingencia) {
        const QString motivo = NormalizarJustificativa(QStringLiteral("Autorizador do MDF-e fora do ar: ") + status.Texto());
        // The entry must be stored before anything is issued, because its date and time are what
        // TransmitirContingencia counts the 168 hours from. If it can't be stored, the emission
        // stops here.
        if (!TContingenciaDFe::GravarInicio(m_conexao, Tabela(), m_codigo, motivo, Relogio::Agora())) {
            MostrarErro(QStringLiteral("Contingência"), QStringLiteral("Não foi possível gravar a entrada em contingência deste MDF-e. Nada "
                                                                       "foi enviado nem impresso; o motivo está no MDFe.log de hoje."));
            return false;
        }
    }
    return true;
}

bool TTransmissaoMDFe::TrocarNumeroPendente(const TLinha& l) {
    const int novo = ProximoNumeroLivre(m_conexao, Tabela(), l.Empresa, l.Serie);
    // The old number goes along with its key and XML, which are needed later to find out whether
    // it was authorised and to cancel it. On failure the caller stops the emission, so the
    // manifest isn't issued under a number still in doubt.
    if (!RegistrarNumeroPendente(m_conexao, Tabela(), m_codigo, l.Empresa, l.Serie, l.Numero, l.Chave, l.Xml, novo)) {
        MostrarErro(QStringLiteral("Contingência"), QStringLiteral("Não foi possível trocar o número deste MDF-e. Nada foi enviado; o motivo "
                                                                   "está no MDFe.log de hoje."));
        return false;
    }
    Informar(QStringLiteral("Número novo"),
             QStringLiteral("O MDF-e %1 tinha sido enviado à Sefaz e ficou sem resposta: ele pode ter sido autorizado. A emissão segue "
                            "com o número %2.").arg(l.Numero).arg(novo),
             {}, QStringLiteral("O número %1 fica guardado e é cancelado (se tiver sido autorizado) antes da transmissão deste MDF-e.")
                     .arg(l.Numero));
    return true;
}

void TTransmissaoMDFe::EnviarNovo(const TLinha& l) {
    LogPasso(kMDFe, QStringLiteral("montar XML"), QStringLiteral("numero %1").arg(l.Numero));
    // Built with the default options, unlike the off-line path, which passes the contingency form,
    // and the certificate with it.
    const TMDFeMontado m = MontarMDFe(m_conexao, m_codigo);
    QByteArray assinado;
    try {
        assinado = TContingenciaMDFe::AssinarEValidar(m_comp, m.Xml);
    } catch (const ErroEsquema& e) {
        LogErro(kMDFe, QStringLiteral("o XML nao passou na validacao local"), e.Mensagem());
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("ERRO:") + e.Mensagem());
        return;
    }
    // Kept before the send: an answer that never comes leaves the signed XML to query and resend.
    Gravar(m_conexao, m_codigo, QStringLiteral("CHAVE = :K, XML = :X"), [&](TConsulta& q) {
        q.Param("K").ComoTexto(m.Chave);
        q.Param("X").ComoTexto(QString::fromUtf8(assinado));
    });
    TResultadoEnvioDFe r;
    TContingenciaMDFe::Enviar(m_comp, assinado, r);
    // The row is read again so the snapshot holds the key just written: AplicarAutorizacao falls
    // back on it when the answer brings no XML.
    TratarResultadoEnvio(Ler(), r);
}

// Turns the outcome of a normal send into the row's state and the operator's message.
// TransmitirContingencia handles its outcomes by itself, because there the manifest has to stay
// 'O' until it is authorised.
void TTransmissaoMDFe::TratarResultadoEnvio(const TLinha& l, const TResultadoEnvioDFe& r) {
    switch (r.Desfecho) {
    case TDesfechoEnvioDFe::dvAutorizado:
        // The authorisation is stored before any dialog or further query, so an error in those
        // can't lose the protocol.
        AplicarAutorizacao(l, r);
        InformarSucesso(QStringLiteral("Pronto"), QStringLiteral(" MDFe transmitido com sucesso!"));
        RegularizarPendentes(l);
        break;
    case TDesfechoEnvioDFe::dvSemResposta:
        // The situation stays 'A' and the key and XML are already in the row, so the next
        // Transmitir begins by querying that key instead of building another document.
        TContingenciaDFe::MarcarEnvioSemResposta(m_conexao, Tabela(), m_codigo);
        LogAviso(kMDFe, QStringLiteral("envio sem resposta da Sefaz"), QStringLiteral("numero %1 | consulta cStat %2").arg(l.Numero).arg(r.ConsultaCStat));
        Avisar(QStringLiteral("A Sefaz não respondeu"),
               QStringLiteral("O envio do MDF-e %1 ficou sem resposta. Ele pode ter sido autorizado: NÃO exclua este MDF-e.").arg(l.Numero),
               r.Erro.isEmpty() ? QStringList() : QStringList{r.Erro.left(300)},
               QStringLiteral("Confira a internet deste computador e transmita de novo: se o MDF-e tiver sido autorizado, o sistema "
                              "recupera o protocolo. Se a Sefaz continuar fora do ar, o próximo Transmitir oferece a contingência."));
        break;
    case TDesfechoEnvioDFe::dvDenegado:
        MostrarErro(QStringLiteral("MDF-e denegado"),
                    QStringLiteral("A Sefaz DENEGOU o uso do MDF-e %1 (%2). Procure o contador.").arg(l.Numero).arg(r.Texto()));
        break;
    case TDesfechoEnvioDFe::dvDuplicidade:
        // 'D' takes the manifest out of the flow, since Transmitir accepts only 'A' and 'O'. The
        // fragment has no parameters, which is why the function that fills them is empty.
        Gravar(m_conexao, m_codigo, QStringLiteral("SITUACAO = 'D'"), [](TConsulta&) {});
        MostrarErro(QStringLiteral("Duplicidade"), QStringLiteral("A Sefaz respondeu que o número %1 já pertence a outro MDF-e autorizado "
                                                                  "(%2). O MDF-e foi marcado como DUPLICIDADE.").arg(l.Numero).arg(r.Texto()));
        break;
    case TDesfechoEnvioDFe::dvRecusado: {
        QStringList detalhes;
        // A zero code means there is none to show, so the line is left out and only the error text
        // appears. Nothing is written in this case, and the manifest stays 'A' for correction.
        if (r.CStat) detalhes << QStringLiteral("cStat %1 - %2").arg(r.CStat).arg(r.XMotivo);
        if (!r.Erro.isEmpty()) detalhes << r.Erro;
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("A Sefaz não autorizou o MDF-e %1: %2.").arg(l.Numero).arg(r.Texto()) + kCRLF +
                                                 kCRLF + QStringLiteral("O MDF-e continua ABERTO: corrija o que a Sefaz apontou e "
                                                                        "transmita de novo."),
                    detalhes);
        break;
    }
    }
}

// Stores an authorisation for every path that gets one: a recovered answer, a normal send and a
// contingency send. The database comes first and the file on disk last, because the row is what
// the rest of the system reads.
void TTransmissaoMDFe::AplicarAutorizacao(const TLinha& l, const TResultadoEnvioDFe& r) {
    // The key comes from the authorised XML when there is one, so key and document can't disagree;
    // without it the key that was sent is kept.
    const QString chave = r.Xml.isEmpty() ? l.Chave : Identidade(r.Xml.toUtf8()).chave;
    // The two coalesce calls keep what is already there: the stored XML when the answer brought
    // none, and an issue date set earlier, as in a contingency, instead of today's.
    Gravar(m_conexao, m_codigo, QStringLiteral("CHAVE = :K, PROTOCOLO = :P, XML = coalesce(:X, XML), "
                                               "DATA_EMISSAO = coalesce(DATA_EMISSAO, :D), SITUACAO = 'T'"), [&](TConsulta& q) {
        q.Param("K").ComoTexto(chave);
        q.Param("P").ComoTexto(r.Protocolo.left(30));
        if (r.Xml.isEmpty()) q.Param("X").Nulo(); else q.Param("X").ComoTexto(r.Xml);
        q.Param("D").ComoData(Relogio::Agora().date());
    });
    TContingenciaDFe::LimparPendencias(m_conexao, Tabela(), m_codigo);
    LogInfo(kMDFe, QStringLiteral("MDF-e autorizado"), QStringLiteral("numero %1 | chave %2 | protocolo %3").arg(l.Numero).arg(chave, r.Protocolo));
    // Without an XML in the answer or a configured folder there is no file to write, and the
    // authorisation is already complete in the database.
    if (r.Xml.isEmpty() || l.PastaMDFe.isEmpty()) return;
    // The snapshot was read before the update, so its date can still be invalid; today is then the
    // same date the update has just stored. A failed write is only logged and doesn't undo the
    // authorisation.
    if (!GravarXmlDoMDFe(l.PastaMDFe, l.CNPJ, l.DataEmissao.isValid() ? l.DataEmissao : Relogio::Agora().date(), chave, r.Xml))
        LogAviso(kMDFe, QStringLiteral("XML do MDF-e autorizado nao gravado em disco"), chave);
}

// Settles numbers that were replaced after an unanswered send. It runs when the authority is
// expected to answer: after an authorisation, before a new normal send and before a contingency
// manifest goes out. It returns at once when none is pending, and the operator is told only if
// there is a message.
void TTransmissaoMDFe::RegularizarPendentes(const TLinha& l) {
    if (ContarPendentes(m_conexao, Tabela(), QStringLiteral("P"), 0) <= 0) return;
    QString mensagem;
    TContingenciaMDFe::ResolverNumeroPendente(m_conexao, m_comp, l.CNPJ, m_usuario, mensagem);
    if (!mensagem.isEmpty())
        Informar(QStringLiteral("Números regularizados"),
                 QStringLiteral("O sistema regularizou os números de MDF-e que tinham ficado sem resposta antes da contingência:"),
                 LinhasDe(mensagem));
}

// ---------------------------------------------------------------- off-line

void TTransmissaoMDFe::Imprimir(const QByteArray& xml, const QString& pasta) {
    // The manifest is already stored when printing starts, so a failure here becomes a warning
    // with the way to print again. Let through, it would look as if the emission itself had
    // failed.
    try {
        GerarDAMDFe(xml, pasta);
    } catch (const std::exception& e) {
        LogErro(kMDFe, QStringLiteral("imprimir o DAMDFE"), MensagemDaExcecao(e));
        Avisar(QStringLiteral("DAMDFE"), QStringLiteral("O MDF-e está gravado, mas o DAMDFE não foi impresso: ") + MensagemDaExcecao(e), {},
               QStringLiteral("Imprima pelo F4 · Imprimir."));
    }
}

// Issues the manifest without the authority: build, sign, validate, store, save to disk and print,
// in that order. The paper goes with the load, so it must not be printed before its key and XML
// are in the database.
void TTransmissaoMDFe::EmitirOffline(const TLinha& l) {
    LogPasso(kMDFe, QStringLiteral("contingencia off-line: montando, assinando e validando"), QStringLiteral("numero %1").arg(l.Numero));
    TOpcoesMDFe o;
    o.Forma = TFormaEmissao::teContingencia;
    // A plain pointer to the certificate: m_comp keeps the ownership and has to live until the XML
    // is built.
    o.Certificado = m_comp.certificado.get();
    const TMDFeMontado m = MontarMDFe(m_conexao, m_codigo, o);
    QByteArray assinado;
    try {
        assinado = TContingenciaMDFe::AssinarEValidar(m_comp, m.Xml);
    } catch (const std::exception& e) {
        LogErro(kMDFe, QStringLiteral("contingencia: o XML nao passou na validacao local"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("MDF-e não emitido"),
                    QStringLiteral("O MDF-e em contingência não passou na validação local. Nada foi emitido nem impresso: o MDF-e %1 "
                                   "continua ABERTO.").arg(l.Numero), {MensagemDaExcecao(e)});
        return;
    }
    // Key, XML, date and 'O' go in one update, so an off-line manifest can't be found without the
    // document it was issued with. The date is replaced and not kept as in AplicarAutorizacao,
    // since this is the moment of issue.
    Gravar(m_conexao, m_codigo, QStringLiteral("CHAVE = :K, XML = :X, DATA_EMISSAO = :D, SITUACAO = 'O'"), [&](TConsulta& q) {
        q.Param("K").ComoTexto(m.Chave);
        q.Param("X").ComoTexto(QString::fromUtf8(assinado));
        q.Param("D").ComoData(Relogio::Agora().date());
    });
    // A failure on disk doesn't stop the printing, because the XML to transmit later is the one in
    // the database.
    if (!GravarXmlDoMDFe(l.PastaMDFe, l.CNPJ, Relogio::Agora().date(), m.Chave, QString::fromUtf8(assinado)))
        LogAviso(kMDFe, QStringLiteral("contingencia: XML nao gravado em disco"), m.Chave);
    LogInfo(kMDFe, QStringLiteral("MDF-e emitido em contingencia off-line"), QStringLiteral("numero %1 | chave %2").arg(l.Numero).arg(m.Chave));
    Imprimir(assinado, l.PastaMDFe);
    InformarSucesso(QStringLiteral("MDF-e em contingência"),
                    QStringLiteral("O MDF-e %1 foi emitido em contingência off-line, e o DAMDFE foi para a impressão em papel comum: ele "
                                   "acompanha a carga.").arg(l.Numero),
                    {}, QStringLiteral("Quando a Sefaz voltar, transmita o MDF-e: Fiscal > MDFe, aba Contingência, Alterar e Transmitir. "
                                       "O prazo é de 168 horas da emissão."));
}

// Sends a manifest that already left on paper. Its key can't change, so the XML sent is the stored
// one or a rebuilt one proved to be the same document, and unless it is authorised the row stays
// 'O'.
void TTransmissaoMDFe::TransmitirContingencia(const TLinha& l) {
    LogPasso(kMDFe, QStringLiteral("contingencia: transmitir o MDF-e emitido"),
             QStringLiteral("numero %1 | chave %2 | ultima recusa %3").arg(l.Numero).arg(l.Chave).arg(l.Estado.UltimaRecusa));
    // Building another XML here could produce a key different from the printed one, so the method
    // stops instead.
    if (l.Xml.trimmed().isEmpty()) {
        MostrarErro(QStringLiteral("Sem XML"), QStringLiteral("Este MDF-e em contingência não tem o XML gravado, e só ele tem a chave do "
                                                              "DAMDFE que saiu. Procure o suporte antes de mexer nele."));
        return;
    }
    const TStatusAutorizador s = TContingenciaMDFe::ConsultarStatus(m_comp);
    if (!s.Disponivel()) {
        // The deadline counts from the contingency entry or, without it, from midnight of the
        // issue date. For a manifest issued at 15:00, midnight ends the 168 hours 15 hours early,
        // so the note errs towards urgency. With neither date the base is invalid.
        const QDateTime base = l.Estado.DhContingencia.isValid() ? l.Estado.DhContingencia
                               : l.DataEmissao.isValid()        ? QDateTime(l.DataEmissao, QTime(0, 0))
                                                                : QDateTime();
        Avisar(QStringLiteral("A Sefaz ainda não voltou"),
               QStringLiteral("O autorizador do MDF-e continua sem receber (%1). O MDF-e %2 continua em contingência.").arg(s.Texto()).arg(l.Numero),
               {}, NotaDoPrazo(Relogio::Agora(), base));
        return;
    }
    // Done before the send because the operator was told, when the number was changed, that the
    // old one would be cancelled before this transmission.
    RegularizarPendentes(l);
    QByteArray xml = l.Xml.toUtf8();
    // The question appears only after a recorded refusal; a first transmission sends the stored
    // XML directly.
    if (l.Estado.UltimaRecusa >= 1 &&
        Confirmar(QStringLiteral("Refazer o XML?"),
                  QStringLiteral("A última transmissão deste MDF-e foi recusada. A norma deixa gerar o XML de novo, com a MESMA numeração e "
                                 "série e o mesmo tipo de emissão, para corrigir o que a Sefaz apontou (Ajuste SINIEF 21/10, cl. 12ª, "
                                 "III).\r\n\r\nSIM = refaz o XML com o cadastro corrigido, com a mesma chave e a mesma data de emissão do "
                                 "DAMDFE que saiu.\r\nNÃO = envia de novo o XML guardado."),
                  {}, {}, QStringLiteral("Refazer e enviar"), QStringLiteral("Enviar o guardado"))) {
        const TIdentidade id = Identidade(xml);
        TOpcoesMDFe o;
        o.Forma = TFormaEmissao::teContingencia;
        // The numeric code and the issue time of the printed document are given back to the
        // builder. Both take part in the key, the time through its year and month, so fresh values
        // would give another key.
        o.CodigoNumerico = id.cMDF;
        o.DhEmissao = LerDataHoraUTC(id.dhEmi);
        o.Certificado = m_comp.certificado.get();
        LogPasso(kMDFe, QStringLiteral("contingencia: refazendo o XML com o mesmo numero"), QStringLiteral("numero %1").arg(l.Numero));
        // A failure in building, signing or validating isn't caught here: it goes up to
        // TransmitirMDFe with nothing sent and the stored XML intact.
        const QByteArray novo = TContingenciaMDFe::AssinarEValidar(m_comp, MontarMDFe(m_conexao, m_codigo, o).Xml);
        // Corrected data can still alter the key, for example through a changed CNPJ or series, so
        // the rebuilt XML is compared before it may be sent. Any difference stops the
        // transmission.
        const QStringList diferencas = CompararXmlRefeito(xml, novo);
        if (!diferencas.isEmpty()) {
            LogAviso(kMDFe, QStringLiteral("contingencia: o XML refeito mudou o documento"), diferencas.join(QStringLiteral("; ")));
            MostrarErro(QStringLiteral("O XML refeito mudou"),
                        QStringLiteral("Refeito agora, o XML deste MDF-e não é mais o mesmo documento do DAMDFE que saiu. Nada foi "
                                       "enviado.\r\n\r\nEnvie o XML guardado ou procure o suporte."), diferencas);
            return;
        }
        // Only the local copy changes. The row keeps the XML of the printed document until an
        // authorisation brings the final one.
        xml = novo;
    }
    TResultadoEnvioDFe r;
    TContingenciaMDFe::Enviar(m_comp, xml, r);
    if (r.Desfecho == TDesfechoEnvioDFe::dvAutorizado) {
        // This moves the row from 'O' to 'T' and clears its pendencies, while the date recorded at
        // the off-line issue is kept.
        AplicarAutorizacao(l, r);
        InformarSucesso(QStringLiteral("MDF-e autorizado"),
                        QStringLiteral("O MDF-e %1, emitido em contingência off-line, foi autorizado pela Sefaz (protocolo %2).")
                            .arg(l.Numero).arg(r.Protocolo),
                        {}, QStringLiteral("O DAMDFE que saiu continua valendo: a chave é a mesma. Encerre o MDF-e quando a viagem terminar."));
    } else if (r.Desfecho == TDesfechoEnvioDFe::dvSemResposta) {
        // Nothing is written: the manifest is still 'O' with its XML, and the next attempt sends
        // under the same key.
        Avisar(QStringLiteral("Sem resposta"),
               QStringLiteral("A Sefaz não respondeu à transmissão do MDF-e %1. Ele continua em contingência.").arg(l.Numero), {},
               QStringLiteral("Transmita de novo em alguns minutos: se ele tiver sido autorizado, o sistema recupera o protocolo."));
    } else {
        // The stored value is at least 1, because the offer to redo the XML depends on
        // UltimaRecusa >= 1. A refusal with cStat 663 stores 663; one without a code, 0, stores 1
        // and still brings the offer next time.
        TContingenciaDFe::MarcarRecusa(m_conexao, Tabela(), m_codigo, r.CStat >= 1 ? r.CStat : 1);
        QStringList detalhes;
        if (r.CStat) detalhes << QStringLiteral("cStat %1 - %2").arg(r.CStat).arg(r.XMotivo);
        if (!r.Erro.isEmpty()) detalhes << r.Erro;
        MostrarErro(QStringLiteral("MDF-e em contingência recusado"),
                    QStringLiteral("A Sefaz não autorizou o MDF-e %1, emitido em contingência: %2.").arg(l.Numero).arg(r.Texto()) + kCRLF +
                        kCRLF + QStringLiteral("Ele continua em contingência. Corrija o que a Sefaz apontou e transmita de novo: o sistema "
                                               "oferece refazer o XML com a MESMA numeração."),
                    detalhes);
    }
}
