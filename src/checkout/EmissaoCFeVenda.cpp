/*
 * Fills a CF-e from a sale's fiscal record, sends it to the SAT device and stores the issued
 * coupon while closing the sale. Emitir drives the path: MontarCFe reads the database, EnviarCFe
 * talks to the device, the answer goes to a JSON file per sale, and GravarCFe writes record and
 * sale in one transaction. The file is removed only after that write, so a file still present
 * marks a coupon waiting to be stored. GuardarCFeRetido and GuardarCFeRetidos finish such coupons
 * later from the file alone, through the same GravarCFe, with the session's register, lot and user
 * swapped for those of the sale.
 */
#include "checkout/EmissaoCFeVenda.h"

#include "checkout/FechamentoVenda.h"
#include "checkout/LeituraNFCeVenda.h"
#include "core/data/ConsultaCompartilhada.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/rules/MontadorItemSAT.h"
#include "fiscal/rules/RegrasItemFiscal.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

using namespace LeituraNFCeVenda;

namespace {
// Drops punctuation and letters, so "123.456.789-09" becomes "12345678909"; a text without digits
// gives an empty string.
QString Digitos(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

// The payment group of a line's type letter; empty cMP when the letter has none.
TMPCFe GrupoDoPagamento(const QString& letra, const Decimal& valor, int venda) {
    TMPCFe mp;
    mp.vMP = valor;
    // Only the first letter counts, trimmed and upper-cased, so " credito" is read as 'C' and
    // gives "03". A blank type leaves a null character that matches no branch, cMP stays empty and
    // MontarCFe skips the line.
    const QChar l = letra.trimmed().isEmpty() ? QChar() : letra.trimmed().at(0).toUpper();
    if (l == 'D') mp.cMP = QStringLiteral("01");
    else if (l == 'Q') mp.cMP = QStringLiteral("02");
    else if (l == 'C') mp.cMP = QStringLiteral("03");
    else if (l == 'E') mp.cMP = QStringLiteral("04");
    else if (l == 'F') mp.cMP = QStringLiteral("05");
    else if (l == 'T' || l == 'N' || l == 'X' || l == 'V') mp.cMP = QStringLiteral("99");
    // Only the two card letters carry these fields. The authorisation sent is the sale's own
    // number as text: sale 120 goes as "120".
    if (l == 'C' || l == 'E') {
        mp.cAdmC = QStringLiteral("999");
        mp.cAut = QString::number(venda);
    }
    return mp;
}

// One file per sale, so a later answer for the same sale replaces the earlier one. The name must
// keep matching the "venda_*.json" filter of GuardarCFeRetidos, or kept answers would no longer be
// found.
QString ArquivoRetido(int venda) { return PastaCFeRetidos() + QStringLiteral("venda_%1.json").arg(venda); }

// What is kept: enough to store the coupon and close the sale in the
// register it was sold in, whoever is logged in when it is stored.
struct TRespostaRetida {
    int venda = 0, nota = 0, caixa = 0, lote = 0, usuario = 0;
    QString resposta;
};

void GuardarResposta(const TRespostaRetida& r) {
    QDir().mkpath(PastaCFeRetidos());
    QJsonObject o{{"venda", r.venda}, {"nota", r.nota}, {"caixa", r.caixa}, {"lote", r.lote}, {"usuario", r.usuario},
                  {"resposta", r.resposta}};
    // QSaveFile writes to a temporary file and renames it on commit. A program killed halfway
    // therefore leaves no truncated answer under the final name, and a failed write leaves a
    // previous file as it was.
    QSaveFile f(ArquivoRetido(r.venda));
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(o).toJson()) < 0 || !f.commit())
        throw Excecao(QString::fromUtf8("O SAT emitiu o CF-e, mas não foi possível guardar a resposta em \"%1\": %2")
                          .arg(f.fileName(), f.errorString()));
}

std::optional<TRespostaRetida> LerRetida(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    // The values follow the declaration order of the struct's fields. A missing or non-numeric key
    // reads as 0, and a text that is not JSON gives an empty object, so damaged files end in the
    // test below.
    TRespostaRetida r{o.value("venda").toInt(), o.value("nota").toInt(), o.value("caixa").toInt(), o.value("lote").toInt(),
                      o.value("usuario").toInt(), o.value("resposta").toString()};
    // Sale, record and answer are required, since nothing can be stored without them. Register,
    // lot and user are accepted even as zero.
    if (r.venda <= 0 || r.nota <= 0 || r.resposta.isEmpty()) return std::nullopt;
    return r;
}

// Stores a kept answer in the register it was sold in, then forgets it.
void GravarRetida(TDados& d, const TRespostaRetida& r, const QString& arquivo) {
    // All that is needed comes from the kept text, without calling the device. It is parsed before
    // the session is changed, so an unreadable answer raises with the session untouched and the
    // file still there.
    const TRespostaSAT resposta = LerRespostaSAT(r.resposta);
    const QByteArray xml = resposta.arquivoCFe();
    const TCFeEmitido e = LerCFeEmitido(xml);
    const int caixa = d.idCaixa, lote = d.Lote, usuario = d.idUsuario;
    // GravarCFe closes the sale through this shared session object, so the sale's register, lot
    // and user are put in place for the call and restored on both the normal and the failing path.
    // A return added in between would leave the logged-in user working in another register.
    d.idCaixa = r.caixa;
    d.Lote = r.lote;
    d.idUsuario = r.usuario;
    try {
        // Needed only because the constructor asks for a device module; GravarCFe does not use it,
        // so it is not configured.
        TDMSat sat(d);
        TEmissaoCFeVenda(d, sat).GravarCFe(r.venda, r.nota, xml, QDateTime(e.dEmi, e.hEmi), QString(), e.chave, e.nCFe,
                                          e.nserieSAT);
    } catch (...) {
        d.idCaixa = caixa;
        d.Lote = lote;
        d.idUsuario = usuario;
        throw;
    }
    d.idCaixa = caixa;
    d.Lote = lote;
    d.idUsuario = usuario;
    // Comes after the write, never before: if the write raises, the file stays for the next
    // attempt. A stop between the two makes the next pass store the same answer on the same record
    // again.
    QFile::remove(arquivo);
    LogInfo(kFiscal, QStringLiteral("CF-e retido gravado"),
            QStringLiteral("venda %1 | CF-e %2 | chave %3").arg(r.venda).arg(e.nCFe).arg(e.chave));
}
}  // namespace

QString PastaCFeRetidos() { return PastaDoPrograma::Arquivo(QStringLiteral("CFe/Retidos/")); }

bool GuardarCFeRetido(TDados& dados, int venda) {
    const QString arquivo = ArquivoRetido(venda);
    const std::optional<TRespostaRetida> r = LerRetida(arquivo);
    if (!r) return false;
    // Unlike the loop in GuardarCFeRetidos, a failure here goes up to the caller, with the file
    // kept.
    GravarRetida(dados, *r, arquivo);
    return true;
}

int GuardarCFeRetidos(TDados& dados) {
    int gravados = 0;
    const QDir pasta(PastaCFeRetidos());
    // Names are ordered as text, not by sale number: venda_10.json comes before venda_9.json.
    for (const QString& nome : pasta.entryList({QStringLiteral("venda_*.json")}, QDir::Files, QDir::Name)) {
        const QString arquivo = pasta.filePath(nome);
        // The try sits inside the loop so that one answer that cannot be stored does not hold back
        // the others.
        try {
            const std::optional<TRespostaRetida> r = LerRetida(arquivo);
            if (!r) continue;
            GravarRetida(dados, *r, arquivo);
            ++gravados;
        } catch (const std::exception& e) {
            LogErro(kFiscal, QStringLiteral("CF-e retido nao gravado"), nome + QStringLiteral(" | ") + MensagemDaExcecao(e));
        }
    }
    return gravados;
}

TEmissaoCFeVenda::TEmissaoCFeVenda(TDados& dados, TDMSat& sat) : d(dados), m_sat(sat) {}

// The order of steps matters: the answer goes to disk before it is interpreted or written to the
// database, and the file goes away only once the sale is closed with the coupon.
TResultadoCFe TEmissaoCFeVenda::Emitir(int venda, int nota) {
    m_sat.ConferirEmOperacao();
    const TCFe cfe = MontarCFe(venda, nota);
    const TRespostaSAT r = EnviarCFe(cfe);
    // Any code but 6000 means no coupon, so this raises before a file is created and a refusal
    // leaves nothing to be stored later.
    if (r.codigoDeRetorno != 6000) throw Excecao(QStringLiteral("%1 - %2").arg(r.codigoDeErro).arg(r.mensagemRetorno));
    // Issued: the answer is kept before anything else, so neither a failed
    // write nor a killed program loses the coupon or issues a second one. A
    // folder that cannot keep it must not stop the coupon from being stored.
    bool guardada = true;
    try {
        // Register, lot and user are taken now, because the answer may be stored later under
        // another login.
        GuardarResposta({venda, nota, d.idCaixa, d.Lote, d.idUsuario, r.texto});
    } catch (const std::exception& ex) {
        guardada = false;
        LogErro(kFiscal, QStringLiteral("CF-e emitido: resposta nao guardada em disco"),
                QStringLiteral("venda %1 | %2").arg(venda).arg(MensagemDaExcecao(ex)));
    }
    // An exception from this hook leaves the method with the file on disk and the database
    // unwritten, the same state as a program stopped at this point.
    if (AposGuardarResposta) AposGuardarResposta();
    const QByteArray xml = r.arquivoCFe();
    const TCFeEmitido e = LerCFeEmitido(xml);
    try {
        // Date, time, key, number and serial come from the coupon itself and not from this
        // computer's clock, so the record agrees with the document. GravarRetida passes the same
        // values, which makes both paths store the same thing.
        GravarCFe(venda, nota, xml, QDateTime(e.dEmi, e.hEmi), QString(), e.chave, e.nCFe, e.nserieSAT);
    } catch (const std::exception& ex) {
        LogErro(kFiscal, QStringLiteral("CF-e emitido: venda nao gravada"),
                QStringLiteral("venda %1 | CF-e %2 | chave %3 | resposta %4 | %5")
                    .arg(venda)
                    .arg(e.nCFe)
                    .arg(e.chave, guardada ? QStringLiteral("guardada") : QStringLiteral("NAO guardada"), MensagemDaExcecao(ex)));
        // The exception type carries meaning: Falha recognises it and leaves out the advice to
        // import the order again and reissue. The text depends on whether the answer reached the
        // disk, since only then can a later F4 store it.
        throw ECFeEmitidoSemGravar(
            QString::fromUtf8("O SAT EMITIU o CF-e %1 (chave %2), mas a venda não foi gravada com ele: %3\r\n\r\n")
                .arg(e.nCFe)
                .arg(e.chave, MensagemDaExcecao(ex)) +
            (guardada ? QString::fromUtf8("A resposta do SAT está guardada neste computador e é gravada no próximo F4 desta venda "
                                          "ou na próxima abertura do programa. Não emita outro documento para esta venda.")
                      : QString::fromUtf8("Anote o número e a chave do cupom e não emita outro documento para esta venda.")));
    }
    // Does no harm when the answer could not be kept: removing a file that does not exist just
    // returns false.
    QFile::remove(ArquivoRetido(venda));
    return {true, nota, e.nCFe, e.chave, QString::fromUtf8(xml)};
}

// Only reads the database and raises if something cannot be read. The customer is classified by
// the sale, while the document, name, discount and taxes of an identified customer's coupon come
// from the fiscal record.
TCFe TEmissaoCFeVenda::MontarCFe(int venda, int nota) {
    TConexao& c = d.Conexao;
    const TConfiguracaoSAT& cfg = m_sat.Configuracao();
    TCFe cfe;
    cfe.versaoDadosEnt = cfg.versao;
    cfe.ideCNPJ = cfg.ideCNPJ;
    cfe.signAC = m_sat.SignAC();
    cfe.numeroCaixa = d.idCaixa;
    cfe.emitCNPJ = cfg.emitCNPJ;
    cfe.emitIE = cfg.emitIE;
    cfe.emitIM = cfg.emitIM;
    cfe.regime = cfg.regime;
    int clienteNota = 0;
    QString cpfNota;
    Decimal desconto, totalNota, tributos;
    // Each tax column is turned from null into zero before adding, because one null would make the
    // whole sum null: 1.50 + null + 0.80 + null gives 2.30.
    LerUm(c, QStringLiteral("SELECT ID_CLIENTE, CPF_NOTA, DESCONTO, TOTAL, COALESCE(TRIB_FED, 0) + COALESCE(TRIB_IMP, 0) + "
                            "COALESCE(TRIB_EST, 0) + COALESCE(TRIB_MUN, 0) FROM NFCE_MASTER WHERE CODIGO = :C"),
          [&](TConsulta& q) { q.Param("C").ComoInteiro(nota); },
          [&](TConsulta& q) {
              // Without this the coupon would go on with zero totals and no customer.
              if (q.Vazia()) throw Excecao(QStringLiteral("Registro fiscal %1 da venda %2 nao encontrado.").arg(nota).arg(venda));
              clienteNota = q.Campo(0).ComoInteiro();
              cpfNota = q.Campo(1).ComoTexto();
              desconto = Dec(q.Campo(2));
              totalNota = Dec(q.Campo(3));
              tributos = Dec(q.Campo(4));
          });
    const TVenda v = LerVenda(c, venda);
    const TEmpresa emp = LerEmpresa(c, v.empresa);
    // Consumer: the walk-in customer carries only a document typed for the
    // note; an identified customer goes with the record's document and name.
    if (v.cliente <= 0 || v.cliente == emp.clientePadrao) {
        const QString doc = Digitos(v.cpf);
        // Fewer than 9 digits are treated as no document, so a leftover "123" is dropped while a
        // CPF of 11 or a CNPJ of 14 digits passes.
        cfe.destCNPJCPF = doc.size() >= 9 ? doc : QString();
        cfe.destXNome = QStringLiteral("CONSUMIDOR FINAL");
    } else {
        cfe.destCNPJCPF = Digitos(cpfNota);
        LerUm(c, QStringLiteral("SELECT RAZAO FROM PESSOA WHERE CODIGO = :P"), [&](TConsulta& q) { q.Param("P").ComoInteiro(clienteNota); },
              [&](TConsulta& q) { cfe.destXNome = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed(); });
    }

    TContextoEmissao ctx;
    ctx.Modelo = TModeloItem::miCFe59;
    ctx.Conexao = &c;
    ctx.RegTribSAT = cfg.regime;
    TDefinicaoConsulta def;
    def.nome = QStringLiteral("QRYNFCE_D");
    // The left join keeps an item whose product row no longer exists; an inner join would drop it
    // and change the coupon's total.
    def.sql = QStringLiteral("select d.*, p.DESCRICAO as DESCRICAO_PRODUTO from NFCE_DETALHE d left join PRODUTO p on "
                             "p.CODIGO = d.ID_PRODUTO where d.FKVENDA = :NFE order by d.ITEM");
    TConsultaCompartilhada itens(c, d.Transacao, nullptr, def);
    itens.Param("NFE").ComoInteiro(nota);
    itens.Abrir();
    int numero = 0;
    Decimal descontoNosItens;
    for (itens.Primeiro(); !itens.Eof(); itens.Proximo()) {
        TItemFiscalEntrada entrada;
        ItemFiscalDaNFCe(itens, entrada);
        // Items are numbered again from 1 without gaps: stored items 1, 2 and 4 go out as 1, 2 and
        // 3.
        entrada.Item = ++numero;
        TDetCFe det;
        MontarItemSAT(det, entrada, ctx);
        // Summed after MontarItemSAT, so it is the discount the coupon's item really carries that
        // counts.
        descontoNosItens += det.prod.vDesc;
        cfe.det.push_back(det);
    }
    itens.Fechar();
    // The record's discount is the sum of its items' discounts, which the
    // items already carry: only what they do not carry goes on the subtotal,
    // or the coupon would give the discount twice.
    const Decimal restante = desconto - descontoNosItens;
    // With a record discount of 10.00 and 9.99 in the items, 0.01 goes on the subtotal. If the
    // items carry 10.00 or more, the result is zero and never negative.
    cfe.vDescSubtot = restante > Decimal() ? restante : Decimal();
    cfe.vCFeLei12741 = tributos;

    try {
        // Payments by line only when the record's total is the sale's (an
        // item left out of the record makes the lines not add up).
        if (totalNota == v.total) {
            TConsulta q(c, QStringLiteral("SELECT TIPO, VALOR FROM VENDAS_FPG WHERE VENDAS_MASTER = :V AND VALOR > 0 ORDER BY CODIGO"));
            q.Param("V").ComoInteiro(venda);
            q.Abrir();
            bool dinheiroLancado = false;
            for (; !q.Eof(); q.Proximo()) {
                TMPCFe mp = GrupoDoPagamento(q.Campo(0).ComoTexto(), Dec(q.Campo(1)), venda);
                if (mp.cMP.isEmpty()) continue;
                // Cash once: the money received covers every cash line, change included.
                if (mp.cMP == QLatin1String("01")) {
                    // With cash lines of 30.00 and 20.00 and 60.00 received, the first line
                    // becomes one "01" group of 60.00 and the second is skipped. Sending both
                    // would count the received money twice.
                    if (dinheiroLancado) continue;
                    dinheiroLancado = true;
                    mp.vMP = v.dinheiro;
                }
                cfe.pgto.push_back(mp);
            }
        } else {
            // A sale of 100.00 whose record totals 80.00 gets a single "01" group of 80.00, so the
            // payments cover exactly what the coupon lists.
            cfe.pgto.push_back({QStringLiteral("01"), totalNota, {}, {}});
        }
    } catch (const std::exception& e) {
        throw Excecao(QStringLiteral("Erro ao processar pagamentos: ") + MensagemDaExcecao(e));
    }
    return cfe;
}

TRespostaSAT TEmissaoCFeVenda::EnviarCFe(const TCFe& cfe) {
    const QByteArray dados = XmlDadosVendaCFe(cfe);
    const TConfiguracaoSAT& cfg = m_sat.Configuracao();
    // This copy on disk is a convenience: if the folder or file cannot be written, the send goes
    // on. The name is fixed, so each send overwrites the copy of the one before.
    if (!cfg.pastaEnvio.isEmpty() && QDir().mkpath(cfg.pastaEnvio)) {
        QFile f(QDir(cfg.pastaEnvio).filePath(QStringLiteral("AD-envio.xml")));
        if (f.open(QIODevice::WriteOnly)) f.write(dados);
    }
    QString texto;
    try {
        texto = m_sat.Dispositivo().EnviarDadosVenda(NovaSessaoSAT(), m_sat.CodigoDeAtivacao(), dados);
    } catch (const std::exception& e) {
        throw Excecao(QStringLiteral("Ocorreu o seguinte erro ao tentar enviar o CF-e:\r\n") + MensagemDaExcecao(e) +
                      QStringLiteral("\r\n\r\n0 - "));
    }
    // A refusal by the device is returned like any other answer and logged first; Emitir decides
    // by the return code. Only a failed call raises here.
    const TRespostaSAT r = LerRespostaSAT(texto);
    LogInfo(kFiscal, QStringLiteral("resposta do SAT"),
            QStringLiteral("retorno %1 | erro %2 | %3").arg(r.codigoDeRetorno).arg(r.codigoDeErro).arg(r.mensagemRetorno));
    return r;
}

void TEmissaoCFeVenda::GravarCFe(int venda, int nota, const QByteArray& xml, const QDateTime& emissao, const QString& protocolo,
                                 const QString& chave, int nCFe, const QString& serieSAT) {
    // Everything in this block is committed together, so a record marked 'T' cannot exist with its
    // sale still open because a later step failed. It works only from its arguments and the
    // session, which lets GravarRetida use it without a device.
    d.GravarAtomico(QStringLiteral("CF-e da venda %1").arg(venda), [&] {
        Executar(d.Conexao,
                 QStringLiteral("UPDATE NFCE_MASTER SET PROTOCOLO = :P, XML = :X, CHAVE = :K, SAT_NUMERO_CFE = :N, "
                                "SAT_NUMERO_SERIE = :S, FLAG = 'N', ABERTO = 'N', SITUACAO = 'T', DATA_EMISSAO = :D, DATA_SAIDA = :D2, "
                                "HORA_EMISSAO = :H, HORA_SAIDA = :H2, FK_VENDA = :V WHERE CODIGO = :C"),
                 [&](TConsulta& q) {
                     q.Param("P").ComoTexto(protocolo);
                     q.Param("X").ComoTexto(QString::fromUtf8(xml));
                     q.Param("K").ComoTexto(chave);
                     q.Param("N").ComoInteiro(nCFe);
                     // Keeps at most the first 10 characters, so "123456789012" is stored as
                     // "1234567890".
                     q.Param("S").ComoTexto(serieSAT.left(10));
                     q.Param("D").ComoData(emissao.date());
                     q.Param("D2").ComoData(emissao.date());
                     q.Param("H") = emissao.time();
                     q.Param("H2") = emissao.time();
                     q.Param("V").ComoInteiro(venda);
                     q.Param("C").ComoInteiro(nota);
                 });
        FecharVendaMaster(d, venda, QStringLiteral("S"));
        // Removes payment lines left at zero, except those flagged as having gone through TEF. A
        // null flag counts as 'N', so such a line is removed too.
        Executar(d.Conexao,
                 QStringLiteral("DELETE FROM VENDAS_FPG WHERE VENDAS_MASTER = :V AND VALOR = 0 AND COALESCE(FEZ_TEF, 'N') = 'N'"),
                 [&](TConsulta& q) { q.Param("V").ComoInteiro(venda); });
    });
    LogInfo(kFiscal, QStringLiteral("CF-e gravado"), QStringLiteral("venda %1 | CF-e %2 | SAT %3 | chave %4")
                                                         .arg(venda)
                                                         .arg(nCFe)
                                                         .arg(serieSAT, chave));
}
