// What the national environment hands back, read without a network: the
// access key found in any text, the event XMLs of an answer (Base64 and gzip
// undone), the values of their elements and their date-times.
#include "services/nfse/EventosNacionaisNFSe.h"

#include "platform/fiscal/ClienteCTe.h"

#include <gtest/gtest.h>

using namespace NacionalNFSe;

namespace {
// A key of a CNPJ with letters (characters 10 to 23 may be letters).
const QString kChave = QStringLiteral("150140221122AB330001810000000000001261200000000017");
const QString kSoDigitos = QStringLiteral("15014022112223330001810000000000001261200000000017");

QString Base64(const QByteArray& b) { return QString::fromLatin1(b.toBase64()); }
}  // namespace

TEST(EventosNacionaisNFSe, ChaveAchadaEmQualquerTexto) {
    ASSERT_EQ(kChave.size(), 50);
    ASSERT_TRUE(ChaveNacionalValida(kChave));
    const struct {
        const char* nome;
        QString texto, chave;
    } casos[] = {
        {"Id da nota", QStringLiteral("<infNFSe Id=\"NFS%1\"><nNFSe>1</nNFSe>").arg(kChave), kChave},
        {"Id em minusculas", QStringLiteral("<infNFSe id=\"nfs%1\">").arg(kChave.toLower()), kChave},
        {"Id entre aspas simples", QStringLiteral("<infNFSe Id='NFS%1'>").arg(kChave), kChave},
        {"elemento chNFSe", QStringLiteral("<evento><chNFSe>%1</chNFSe></evento>").arg(kChave), kChave},
        {"Id que nao e chave, chNFSe que e", QStringLiteral("<a Id=\"NFS123\"/><chNFSe>%1</chNFSe>").arg(kSoDigitos), kSoDigitos},
        {"solta num texto", QStringLiteral("chave: %1.").arg(kChave), kChave},
        {"50 digitos dentro de uma sequencia maior", QStringLiteral("ABC%1XYZ").arg(kSoDigitos), kSoDigitos},
        {"letra fora do CNPJ", QStringLiteral("<infNFSe Id=\"NFS%1\">").arg(QStringLiteral("A") + kSoDigitos.mid(1)), QString()},
        {"51 digitos", QStringLiteral("<x>%1</x>").arg(kSoDigitos + QLatin1Char('1')), QString()},
        {"49 digitos", QStringLiteral("<x>%1</x>").arg(kSoDigitos.left(49)), QString()},
        {"digitos de outra escrita", QStringLiteral("<chNFSe>%1</chNFSe>").arg(QString(50, QChar(0x0663))), QString()},
        {"vazio", QString(), QString()},
    };
    for (const auto& c : casos) EXPECT_EQ(ExtrairChaveNacional(c.texto).toStdString(), c.chave.toStdString()) << c.nome;
}

TEST(EventosNacionaisNFSe, ValorEDataHoraDosElementos) {
    const QString xml = QStringLiteral("<ns:infEvento><ns:xMotivo><x/>com filho</ns:xMotivo><ns:xMotivo versao=\"1\"> a &amp;lt; b "
                                       "&amp; c &quot;d&quot; </ns:xMotivo><vazio></vazio></ns:infEvento>");
    EXPECT_EQ(ValorDaTagXml(xml, QStringLiteral("xMotivo")).toStdString(), "a &lt; b & c \"d\"");
    EXPECT_EQ(ValorDaTagXml(xml, QStringLiteral("vazio")), QString());
    EXPECT_EQ(ValorDaTagXml(xml, QStringLiteral("Motivo")), QString());
    const struct {
        const char* texto;
        const char* mostrado;
    } datas[] = {
        {"2026-12-20T10:30:00-03:00", "20/12/2026 10:30"}, {"2026-12-20t10:30", "20/12/2026 10:30"},
        {"2026-12-20 10:30:59", "20/12/2026 10:30"},       {"2026-12-20X10:30", ""},
        {"20/12/2026 10:30", ""},                          {"2026-12-20", ""},
        {"2026-13-20T10:30", ""},                          {"2026-12-20T25:30", ""},
    };
    for (const auto& c : datas) EXPECT_EQ(DataHoraNacionalParaTexto(QString::fromLatin1(c.texto)).toStdString(), c.mostrado) << c.texto;
}

TEST(EventosNacionaisNFSe, XmlDoEventoDecodificado) {
    const QByteArray xml = "<evento><infEvento/></evento>";
    const struct {
        const char* nome;
        QString texto;
        const char* xml;
    } casos[] = {
        {"gzip em Base64", Base64(TClienteCTe::Gzip(xml)), xml.constData()},
        {"Base64 de XML", Base64(xml), xml.constData()},
        {"Base64 duas vezes", Base64(xml.toBase64()), xml.constData()},
        {"gzip em Base64 duas vezes", Base64(TClienteCTe::Gzip(xml).toBase64()), xml.constData()},
        {"Base64 que nao e XML", Base64("apenas texto"), ""},
        {"Base64 tres vezes", Base64(xml.toBase64().toBase64()), ""},
        {"nao e Base64", QStringLiteral("!!**"), ""},
        {"em branco", QStringLiteral("  "), ""},
    };
    for (const auto& c : casos) EXPECT_EQ(DecodificarXmlEvento(c.texto).toStdString(), c.xml) << c.nome;
    const QString envelope = QStringLiteral("{\"eventoXmlGZipB64\":\"%1\",\"eventos\":[{\"arquivoXml\":\"%2\"},{\"arquivoXml\":\"???\"},"
                                            "{\"outro\":1}]}")
                                 .arg(Base64(TClienteCTe::Gzip(xml)), Base64("<segundo/>"));
    EXPECT_EQ(XmlsDoEnvelopeJson(envelope), (QStringList{QString::fromLatin1(xml), QStringLiteral("<segundo/>")}));
    EXPECT_TRUE(XmlsDoEnvelopeJson(QStringLiteral("<nao e json/>")).isEmpty());
}

TEST(EventosNacionaisNFSe, EventoDeCancelamentoDaNota) {
    const auto evento = [](const QString& chave, const QString& miolo) {
        return QStringLiteral("<p:evento xmlns:p=\"x\"><p:infEvento Id=\"EVT1\">%2<p:pedRegEvento><p:infPedReg><p:chNFSe>%1</p:chNFSe>"
                              "%3</p:infPedReg></p:pedRegEvento></p:infEvento></p:evento>")
            .arg(chave, QStringLiteral("<p:dhEvento>2026-12-19T08:00:00-03:00</p:dhEvento>"), miolo);
    };
    const struct {
        const char* nome;
        QString xml;
        bool aceito;
        const char *codigo, *motivo;
        QString substituta;
    } casos[] = {
        {"substituicao", evento(kChave.toLower(), QStringLiteral("<p:e105102><p:xMotivo>troca de tomador</p:xMotivo><p:chSubstituta>%1"
                                                                 "</p:chSubstituta></p:e105102>").arg(kSoDigitos)),
         true, "105102", "troca de tomador", kSoDigitos},
        {"oficio com processo", evento(kChave, QStringLiteral("<p:e305101><p:xProcAdm>processo 12/2026</p:xProcAdm></p:e305101>")), true,
         "305101", "processo 12/2026", {}},
        {"de outra nota", evento(kSoDigitos, QStringLiteral("<p:e101101/>")), false, "", "", {}},
        {"sem codigo de cancelamento", evento(kChave, QStringLiteral("<p:e999999/>")), false, "", "", {}},
        {"sem infEvento", QStringLiteral("<evento><chNFSe>%1</chNFSe><e101101/></evento>").arg(kChave), false, "", "", {}},
    };
    for (const auto& c : casos) {
        TEventoCancelamentoNacional e;
        ASSERT_EQ(LerEventoCancelamento(c.xml, kChave, e), c.aceito) << c.nome;
        if (!c.aceito) continue;
        EXPECT_EQ(e.Codigo.toStdString(), c.codigo) << c.nome;
        EXPECT_EQ(e.Motivo.toStdString(), c.motivo) << c.nome;
        EXPECT_EQ(e.ChaveSubstituta, c.substituta) << c.nome;
        EXPECT_EQ(DataHoraNacionalParaTexto(e.DataHora).toStdString(), "19/12/2026 08:00") << c.nome;
        EXPECT_EQ(e.Xml, c.xml) << c.nome;
    }
    EXPECT_EQ(DescricaoEventoCancelamento(QStringLiteral("105104")), QStringLiteral("Cancelamento de NFS-e Deferido por Análise Fiscal"));
    EXPECT_EQ(DescricaoEventoCancelamento(QStringLiteral("999999")), QStringLiteral("Cancelamento de NFS-e"));
}
