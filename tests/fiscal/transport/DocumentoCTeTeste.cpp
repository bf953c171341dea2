// The road CT-e built from its tables, checked against the official CT-e
// 4.00 schemas, signed, and verified by xmlsec1.
#include "LojaCTe.h"

#include "fiscal/transport/AssinaturaCTe.h"
#include "fiscal/transport/DacteCTe.h"
#include "fiscal/transport/OfflineCTe.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <libxml/tree.h>

namespace {
// Counts matching elements at any depth below `no`, leaving `no` itself out; a match is still
// searched for nested ones, and a null node gives 0.
int Contar(xmlNode* no, const char* nome) {
    int n = 0;
    for (xmlNode* f = no ? no->children : nullptr; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE) n += (NomeXml(f) == QLatin1String(nome)) + Contar(f, nome);
    return n;
}

// Tests change the tables or `config` first and then call one of these helpers, because each call
// builds the document anew from the current state.
class DocumentoCTe : public LojaCTe {
protected:
    // Built, checked and signed; the signed text is kept under `nome`.
    TDocXml Assinado(const QString& nome, TOpcoesCTe o = {}) {
        const TCTeMontado m = Montar(o);
        const QByteArray assinado = AssinarCTe(m.Xml, *certificado, config.PathSchemas);
        const QString arquivo = Artefato(nome);
        // The file has to exist before the next step, since xmlsec1 is given a path and not the
        // bytes.
        CertificadosDeTeste::Gravar(arquivo, assinado);
        EXPECT_TRUE(Xmlsec1Confere(arquivo, QStringLiteral("infCte"))) << nome.toStdString();
        // Parsed from the signed bytes, so the callers inspect what was signed; their node
        // pointers are valid only while they hold the returned document.
        TDocXml doc = LerXmlSeguro(assinado);
        EXPECT_EQ(EsquemaCTe::ValidarCTe(doc.get(), config.PathSchemas), QStringList()) << nome.toStdString();
        return doc;
    }
    // Returns the message of a refused build, or an empty string when the build succeeds; nothing
    // is signed on this path.
    QString Erro(TOpcoesCTe o = {}) {
        try {
            Montar(o);
        } catch (const Excecao& e) {
            return e.Mensagem();
        }
        return {};
    }
};
}  // namespace

TEST_F(DocumentoCTe, CTeDeNFeSaiValidoAssinadoEComOsDadosDasTabelas) {
    TDocXml doc = Assinado(QStringLiteral("cte-rodoviario-nfe.xml"));
    xmlNode* raiz = RaizXml(doc.get());
    // The Id is the key behind a three-letter prefix, which mid(3) drops; in the 44 digits the
    // model sits at 20, the series at 22 and the number at 25.
    const QString chave = AtributoXml(BuscarXml(raiz, "infCte"), "Id").mid(3);
    EXPECT_TRUE(ChaveAcesso::Valida(chave)) << chave.toStdString();
    EXPECT_EQ(chave.mid(20, 2), "57");
    EXPECT_EQ(chave.mid(22, 3), "001");
    EXPECT_EQ(chave.mid(25, 9), "000000001");
    xmlNode* ide = BuscarXml(raiz, "ide");
    EXPECT_EQ(TextoDe(ide, "tpAmb"), "2");   // AMBIENTE 1: homologation
    EXPECT_EQ(TextoDe(ide, "tpEmis"), "1");
    // The layout's 50 characters cut this text inside its last but one word, leaving
    // "ESTABELECIMEN" at the end.
    EXPECT_EQ(TextoDe(ide, "natOp"), QString("PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO COMERCIAL").left(50).trimmed());
    EXPECT_EQ(TextoDe(ide, "indIEToma"), "1");   // taker = sender, a contributor
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "toma3"), "toma"), "0");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "emit"), "CNPJ"), "11222333000181");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "rem"), "IE"), "0960000019");
    EXPECT_TRUE(TextoDe(BuscarXml(raiz, "dest"), "IE").isEmpty());   // ISENTO goes without IE
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "ICMS00"), "vICMS"), "180.00");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "infQ"), "cUnid"), "01");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "infQ"), "qCarga"), "1250.5000");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "infCarga"), "proPred"), "CAIXAS DE PAPELAO");   // the first item
    EXPECT_EQ(Contar(raiz, "infNFe"), 2);
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "rodo"), "RNTRC"), "12345678");   // the issuer's, not a fixed text
    // The normal form carries just the key and the environment; the signature parameter is added
    // by the off-line form.
    EXPECT_EQ(TextoDe(raiz, "qrCodCTe"),
              "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + chave + "&tpAmb=2");
}

TEST_F(DocumentoCTe, DocumentosAvulsosViramUmInfOutrosPorItem) {
    Sql(QStringLiteral("update CTE_MASTER set DOCUMENTO = 'S' where CODIGO = %1").arg(cte.Codigo));
    // The fixture already has two items, so this one makes the three infOutros expected below; its
    // empty key is accepted because loose documents are not NF-e.
    Item(1003, QString(), "DECLARACAO 3", 99);
    TDocXml doc = Assinado(QStringLiteral("cte-rodoviario-avulsos.xml"));
    xmlNode* raiz = RaizXml(doc.get());
    EXPECT_EQ(Contar(raiz, "infOutros"), 3);
    EXPECT_EQ(Contar(raiz, "infNFe"), 0);
    // Text nodes between elements are skipped, so this ends on the last element, which must be the
    // item added last.
    xmlNode* ultimo = nullptr;
    for (xmlNode* f = BuscarXml(raiz, "infDoc")->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE) ultimo = f;
    EXPECT_EQ(TextoDe(ultimo, "tpDoc"), "00");
    EXPECT_EQ(TextoDe(ultimo, "descOutros"), "DECLARACAO 3");
    EXPECT_EQ(TextoDe(ultimo, "nDoc"), "1003");
    EXPECT_EQ(TextoDe(ultimo, "vDocFisc"), "99.00");
}

TEST_F(DocumentoCTe, CadaCSTLevaOSeuGrupoDeICMS) {
    // CST 40, 41 and 51 share the ICMS45 group and are told apart by the CST inside it; an empty
    // vICMS here means the group yields no value.
    struct Caso { const char* cst; const char* grupo; const char* vICMS; } casos[] = {
        {"00", "ICMS00", "180.00"}, {"20", "ICMS20", "180.00"}, {"40", "ICMS45", ""}, {"41", "ICMS45", ""},
        {"51", "ICMS45", ""}, {"60", "ICMS60", ""}, {"90", "ICMS90", "180.00"},
    };
    for (const Caso& k : casos) {
        // The cases share one row, so both columns are rewritten each time and the 1200 of CST 20
        // does not leak into CST 40. The arguments fill %1, %2 and %3 by number, not by position
        // in the text, so the base comes last.
        Sql(QStringLiteral("update CTE_MASTER set CST_ICMS = '%1', BASE_ICMS = %3 where CODIGO = %2")
                .arg(QLatin1String(k.cst)).arg(cte.Codigo).arg(QLatin1String(k.cst) == QLatin1String("20") ? "1200" : "1500"));
        TDocXml doc = Assinado(QStringLiteral("cte-rodoviario-cst%1.xml").arg(QLatin1String(k.cst)));
        xmlNode* g = BuscarXml(RaizXml(doc.get()), k.grupo);
        // Stops here when the group is missing, since the checks below all read from it.
        ASSERT_TRUE(g) << k.cst;
        EXPECT_EQ(TextoDe(g, "CST"), k.cst);
        // The value stays at 180.00 for CST 20 even though its base drops to 1200, so changing the
        // base alone does not recalculate the tax.
        EXPECT_EQ(TextoDe(g, "vICMS"), k.vICMS) << k.cst;
        // The reduction is what the base lacks of the service value: 1 - 1200/1500 = 0.20, written
        // as 20.00.
        if (QLatin1String(k.cst) == QLatin1String("20")) EXPECT_EQ(TextoDe(g, "pRedBC"), "20.00");   // 1200 of 1500
    }
    // CST 20 without a reduction cannot be written.
    Sql(QStringLiteral("update CTE_MASTER set CST_ICMS = '20', BASE_ICMS = 1500 where CODIGO = %1").arg(cte.Codigo));
    EXPECT_EQ(Erro(), "Com o CST 20 a base do ICMS tem de ser menor que o valor do serviço: a diferença é a redução da base.");
}

TEST_F(DocumentoCTe, UnidadeDaCargaComplementoETomadorDestinatario) {
    // The table codes are not the layout's codes: METRAGEM '2' becomes cUnid "02", but TOMADOR '1'
    // becomes toma "3".
    Sql(QStringLiteral("update CTE_MASTER set METRAGEM = '2', TOMADOR = '1' where CODIGO = %1").arg(cte.Codigo));
    TDocXml doc = Assinado(QStringLiteral("cte-rodoviario-ton.xml"));
    xmlNode* raiz = RaizXml(doc.get());
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "infQ"), "cUnid"), "02");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "infQ"), "tpMed"), "PESO BRUTO");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "toma3"), "toma"), "3");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "ide"), "indIEToma"), "9");   // the recipient is ISENTO
    EXPECT_FALSE(BuscarXml(raiz, "infCteComp"));

    // Turns an NF-e key into a CT-e key: 20 digits, model 57, then 21 more from position 22,
    // making 43. The check digit is recalculated below because the model changed.
    const QString referenciada = ChaveNFe(5).left(20) + "57" + ChaveNFe(5).mid(22, 21);
    Sql(QStringLiteral("update CTE_MASTER set FINALIDADE = 1, CHAVE_REFERENCIADA = '%1' where CODIGO = %2")
            .arg(referenciada + QString::number(ChaveAcesso::Digito(referenciada))).arg(cte.Codigo));
    TDocXml comp = Assinado(QStringLiteral("cte-rodoviario-complementar.xml"));
    // Compares the 43 digits without the check digit; the complement group takes the place of
    // infCTeNorm, which must be absent.
    EXPECT_EQ(TextoDe(BuscarXml(RaizXml(comp.get()), "infCteComp"), "chCTe").left(43), referenciada);
    EXPECT_FALSE(BuscarXml(RaizXml(comp.get()), "infCTeNorm"));
}

TEST_F(DocumentoCTe, OQueOLayoutNaoLevaERecusadoAntesDeAssinar) {
    // Each case spoils one column. An empty CST and an unknown one get different messages, while a
    // null METRAGEM and an unknown '7' get the same one.
    struct Caso { QString sql, mensagem; } casos[] = {
        {"FK_VEICULO = null", "Informe a Placa"},
        {"CST_ICMS = ''", "Informe o CST"},
        {"CST_ICMS = '99'", "O CST 99 do ICMS não existe no CT-e: use 00, 20, 40, 41, 51, 60 ou 90."},
        {"METRAGEM = null", "Informe a Metragem"},
        {"METRAGEM = '7'", "Informe a Metragem"},
    };
    for (const Caso& k : casos) {
        Sql(QStringLiteral("update CTE_MASTER set %1 where CODIGO = %2").arg(k.sql).arg(cte.Codigo));
        EXPECT_EQ(Erro(), k.mensagem) << k.sql.toStdString();
        // Restores the three columns the cases touch, so that the next message comes from its own
        // fault and not from the previous one.
        Sql(QStringLiteral("update CTE_MASTER set FK_VEICULO = 'ABC1D23', CST_ICMS = '00', METRAGEM = '1' where CODIGO = %1")
                .arg(cte.Codigo));
    }
    // Without the issuer's RNTRC the tractor's is taken; without either (or a bad one) it is refused.
    config.RNTRC.clear();
    // The parsed temporary lives until the end of this full expression, so its root may be used
    // inside the call but must not be kept in a variable.
    EXPECT_EQ(TextoDe(RaizXml(LerXmlSeguro(Montar().Xml).get()), "RNTRC"), "87654321");
    Sql("update VEICULOS_CAVALO set RNTC = '123'");
    EXPECT_EQ(Erro(), "Informe o RNTRC do emitente (8 dígitos ou ISENTO) nos parâmetros do CT-e.");
    // The tractor still holds the bad '123', so a build that succeeds here shows that the issuer's
    // value takes precedence.
    config.RNTRC = "ISENTO";
    EXPECT_EQ(Erro(), "");
    Sql("update EMPRESA set CRT = 5");
    EXPECT_EQ(Erro(), "Informe o regime tributário (CRT 1 a 4) no cadastro da empresa antes de emitir o CT-e.");
    // The valid regime is put back before the item checks, otherwise its refusal could be reported
    // in their place.
    Sql("update EMPRESA set CRT = 1");
    // Every item of this CT-e gets the bad key, yet the message names 1001, the first one reached.
    Sql(QStringLiteral("update CTE_DETALHE set CHAVE = '123' where FK_CTE_MASTER = %1").arg(cte.Codigo));
    EXPECT_EQ(Erro(), "A chave da NF-e do item 1001 não é uma chave de acesso válida.");
    Sql(QStringLiteral("delete from CTE_DETALHE where FK_CTE_MASTER = %1").arg(cte.Codigo));
    EXPECT_EQ(Erro(), "Informe os itens da NF-e");
}

TEST_F(DocumentoCTe, OSchemaRecusaODocumentoSemAssinarNada) {
    // A municipality code the layout cannot take reaches the schema check.
    Sql(QStringLiteral("update CTE_MASTER set CODMUNFIM = 12 where CODIGO = %1").arg(cte.Codigo));
    // The build itself accepts the code 12; it is AssinarCTe that validates and throws before
    // returning any signed text.
    const TCTeMontado m = Montar();
    try {
        AssinarCTe(m.Xml, *certificado, config.PathSchemas);
        FAIL();
    } catch (const ErroEsquema& e) {
        // Only the prefix and the element name are checked, so the test does not depend on the
        // validator's wording.
        EXPECT_TRUE(e.Mensagem().startsWith("Falha na validação do XML pelo schema: ")) << e.Mensagem().toStdString();
        EXPECT_TRUE(e.Erros().join(' ').contains("cMunFim")) << e.Erros().join(' ').toStdString();
    }
}

TEST(RegrasCTe, ValorDoIcmsEArredondamentoMetadePar) {
    // Halves go to the even cent: 10.125 gives 10.12 and 10.135 gives 10.14, while 10.12501 is
    // past the half and gives 10.13. A rate of 100 leaves the base unchanged, so only the rounding
    // shows. CST 20 yields zero, and 99 is calculated here although the document builder refuses
    // it.
    struct Caso { const char* cst; const char* base; const char* aliq; const char* valor; } casos[] = {
        {"00", "100", "12", "12.00"}, {"99", "10.125", "100", "10.12"}, {"00", "10.135", "100", "10.14"},
        {"00", "10.12501", "100", "10.13"}, {"20", "100", "12", "0.00"}, {"00", "0", "12", "0.00"},
        {"00", "-10.125", "100", "-10.12"},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(ValorIcmsCTe(k.cst, *Decimal::Ler(k.base), *Decimal::Ler(k.aliq)).ParaTexto(), k.valor) << k.base;
}

TEST_F(DocumentoCTe, AmbienteEVersaoComoOMotorLe) {
    EXPECT_EQ(config.tpAmb, 2);
    EXPECT_FALSE(config.VersaoForaDeVigencia);
    // AMBIENTE runs opposite to tpAmb: 0 gives 1 (production) and 1 gives 2. VERSAO_CTE 1 only
    // raises the flag, with the version still 4.00, and a lower-case 's' does not count as yes.
    Sql("update VENDAS_PARAMETROS set AMBIENTE = 0, VERSAO_CTE = 1, VISUALIZAR = 's' where EMPRESA = 1");
    TConfiguracaoCTe c = TdmCTe::ConfiguraCTe(*con, 1, TModeloCTe::moCTe);
    EXPECT_EQ(c.tpAmb, 1);
    EXPECT_TRUE(c.VersaoForaDeVigencia);
    EXPECT_EQ(c.Versao, "4.00");
    EXPECT_FALSE(c.Visualizar);
    // Neither an unknown code nor a null falls back to an environment; the configuration is
    // refused, so no document goes to the wrong one.
    for (const char* ambiente : {"2", "null"}) {
        Sql(QStringLiteral("update VENDAS_PARAMETROS set AMBIENTE = %1 where EMPRESA = 1").arg(QLatin1String(ambiente)));
        EXPECT_THROW(TdmCTe::ConfiguraCTe(*con, 1, TModeloCTe::moCTe), Excecao) << ambiente;
    }
    // Comes last because the updates above need the row to exist.
    Sql("delete from VENDAS_PARAMETROS");
    try {
        TdmCTe::ConfiguraCTe(*con, 1, TModeloCTe::moCTe);
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "Configure os parâmetros para emissão do CT-e!");
    }
}

TEST_F(DocumentoCTe, ResponsavelTecnicoSemLinhaNaoMudaOCSRT) {
    // The flag asks for a technical contact that has no row; the configuration must still load,
    // with the CSRT fields at their empty values.
    Sql("update EMPRESA set RESPONSAVEL_TECNICO = 'S' where CODIGO = 1");
    TConfiguracaoCTe c = TdmCTe::ConfiguraCTe(*con, 1, TModeloCTe::moCTe);
    EXPECT_EQ(c.IdCSRT, 0);
    EXPECT_TRUE(c.CSRT.isEmpty());
}

// ------------------------------------------------------------ off-line form

namespace {
class OfflineCTe : public DocumentoCTe {
protected:
    // The default reason contains &, angle brackets and quotes, so each document built this way
    // also exercises the escaping.
    QByteArray Offline(const QByteArray& xml, const QString& xJust = QStringLiteral("Sefaz fora do ar & sem <SVC> \"hoje\"")) {
        // The contingency moment is fixed and only its clock time is used; the UTC offset comes
        // from the dhEmi in the XML.
        return MontarXmlOffline(xml, QDateTime(QDate(2026, 12, 28), QTime(9, 30, 15)), xJust, "RS", 2, *certificado,
                                config.PathSchemas);
    }
    TOpcoesCTe OpcoesOffline() {
        TOpcoesCTe o;
        // The form has to be chosen when the document is built, because it is part of the access
        // key and cannot be changed afterwards.
        o.Forma = TFormaEmissao::teContingencia;
        return o;
    }
    // Counterpart of Erro for the off-line step: the document is already built, and an empty
    // result means it was accepted.
    QString ErroOffline(const QByteArray& xml) {
        try {
            Offline(xml);
        } catch (const Excecao& e) {
            return e.Mensagem();
        }
        return {};
    }
};
}  // namespace

TEST_F(OfflineCTe, DhContXJustEQrAssinadoNoXmlValido) {
    const TCTeMontado m = Montar(OpcoesOffline());
    const QByteArray xml = Offline(m.Xml);
    const QString arquivo = Artefato("cte-rodoviario-offline.xml");
    CertificadosDeTeste::Gravar(arquivo, xml);
    EXPECT_TRUE(Xmlsec1Confere(arquivo, "infCte"));
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* raiz = RaizXml(doc.get());
    EXPECT_EQ(EsquemaCTe::ValidarCTe(doc.get(), config.PathSchemas), QStringList());
    // The last six characters of dhEmi are the offset, such as -03:00, and dhCont must repeat it.
    const QString fuso = TextoDe(raiz, "dhEmi").right(6);
    EXPECT_EQ(TextoDe(raiz, "dhCont"), "2026-12-28T09:30:15" + fuso);
    EXPECT_EQ(TextoDe(raiz, "xJust"), "Sefaz fora do ar & sem <SVC> \"hoje\"");   // escaped once, read back plain
    EXPECT_EQ(TextoDe(raiz, "tpEmis"), "2");
    // Position 34 of the key holds the emission form, so it has to agree with the tpEmis read
    // above.
    EXPECT_EQ(m.Chave.mid(34, 1), "2");
    EXPECT_EQ(TextoDe(raiz, "xObs"), "EMITIDO EM CONTINGÊNCIA OFF-LINE Entrega no horario comercial");
    const QString qr = TextoDe(raiz, "qrCodCTe");
    EXPECT_EQ(qr.count("&sign="), 1);
    // The QR code signature covers the key alone, not the XML, so signing the key again here must
    // give the same bytes.
    const QByteArray assinatura = QByteArray::fromBase64(qr.section("&sign=", 1).toLatin1());
    EXPECT_EQ(assinatura, certificado->AssinarSha1(m.Chave.toLatin1()));
    // Built again from its own output, nothing is doubled.
    QString semAssinatura = QString::fromUtf8(xml);
    // Only the XML signature is taken out; dhCont and the QR signature stay, so a count of one
    // below shows they are replaced and not appended. The dot does not match line breaks, so this
    // relies on the signature being on a single line.
    semAssinatura.remove(QRegularExpression("<Signature.*</Signature>"));
    const QByteArray outra = Offline(semAssinatura.toUtf8());
    EXPECT_EQ(QString::fromUtf8(outra).count("<dhCont>"), 1);
    EXPECT_EQ(QString::fromUtf8(outra).count("&sign="), 1);
}

TEST_F(OfflineCTe, SemFusoNoDhEmiNadaEAssinado) {
    // With no remark of its own the document keeps just the contingency phrase, without a trailing
    // space.
    Sql(QStringLiteral("update CTE_MASTER set OBS_CONTRIBUINTE = null where CODIGO = %1").arg(cte.Codigo));
    const TCTeMontado m = Montar(OpcoesOffline());
    EXPECT_EQ(TextoDe(RaizXml(LerXmlSeguro(m.Xml).get()), "xObs"), "EMITIDO EM CONTINGÊNCIA OFF-LINE");
    QString xml = QString::fromUtf8(m.Xml);
    // The tag takes 7 characters and the date and time 19, so 26 lands on the offset, whose 6
    // characters are removed below.
    const qsizetype i = xml.indexOf("<dhEmi>") + 26;
    EXPECT_EQ(ErroOffline(QString(xml).remove(i, 6).toUtf8()), "CT-e off-line: sem o fuso do dhEmi no XML");
    // Each damaged text starts from a fresh copy of `xml`, so the faults do not add up.
    EXPECT_EQ(ErroOffline(QString(xml).replace("</ide>", "").toUtf8()), "CT-e off-line: XML sem o grupo <ide>");
    EXPECT_EQ(ErroOffline(QString(xml).replace("</infCte>", "").toUtf8()), "CT-e off-line: XML sem o </infCte>");
    // Called this way, the function also trims the ends and drops the accents, besides escaping
    // the markup characters.
    EXPECT_EQ(EscaparTextoXml("  Ação & <x> \"y\"  ", true), "Acao &amp; &lt;x&gt; &quot;y&quot;");
}

TEST_F(OfflineCTe, DacteDoOfflineTemAFaixaDaContingencia) {
    const QByteArray xml = Offline(Montar(OpcoesOffline()).Xml);
    // The text lines are checked here because the PDF below is only tested for its header and
    // size.
    const QStringList linhas = LinhasDoDACTe(xml);
    EXPECT_TRUE(linhas.contains(QStringLiteral("EMITIDO EM CONTINGÊNCIA OFF-LINE")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"))) << linhas.join("\n").toStdString();
    // Artefato("x") serves only to find the output folder; GerarDACTe chooses the file name and
    // returns the path.
    const QString pdf = GerarDACTe(xml, QFileInfo(Artefato("x")).path());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pdf.toStdString();
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_GT(f.size(), 2000);
    // The normal form must not show the band, so it follows from the XML and is not a fixed part
    // of the layout.
    EXPECT_FALSE(LinhasDoDACTe(Montar().Xml).contains("EMITIDO EM CONTINGÊNCIA OFF-LINE"));
}
