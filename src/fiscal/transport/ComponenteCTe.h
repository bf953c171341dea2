#pragma once
// The CT-e fiscal component: the settings of TdmCTe, the certificate, the
// emission type the caller chose and the one document loaded (signed text,
// and after authorisation the text with its protocol).
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/transport/DmCTe.h"
#include "platform/fiscal/ClienteCTe.h"

#include <QByteArray>
#include <memory>

class TComponenteCTe : public IComponenteDFe {
public:
    TComponenteCTe(TConfiguracaoCTe config, std::shared_ptr<TCertificadoA1> certificado);
    TFormaEmissao FormaEmissao() const override { return m_forma; }
    void DefinirFormaEmissao(TFormaEmissao forma) override { m_forma = forma; }
    QString UFWebService() const override { return m_config.UF; }
    // The client of the authoriser of the current emission type (SVC-RS, SVC-SP or the state's).
    TClienteCTe Cliente() const;
    const TConfiguracaoCTe& Config() const { return m_config; }
    const TCertificadoA1& Certificado() const { return *m_certificado; }
    // The CA file trusted for the authority (tests: the simulator's).
    void DefinirArquivoCAs(const QString& arquivo) { m_arquivoCAs = arquivo; }
    // Seconds a request waits for the authority's answer.
    void DefinirLimiteSegundos(int segundos) { m_limite = segundos; }

    void LimparDocumentos() { m_xml.clear(); }
    void Carregar(const QByteArray& xml) { m_xml = xml; }
    bool TemDocumento() const { return !m_xml.trimmed().isEmpty(); }
    const QByteArray& Xml() const { return m_xml; }
    // Key of the loaded document ("" when none or unreadable).
    QString Chave() const;

private:
    TConfiguracaoCTe m_config;
    std::shared_ptr<TCertificadoA1> m_certificado;
    TFormaEmissao m_forma = TFormaEmissao::teNormal;
    QString m_arquivoCAs;
    int m_limite = 30;
    QByteArray m_xml;
};
