#pragma once
// The NF-e's fiscal component: the authority's client settings, the company
// certificate and the schema folder, the emission type it is set to (an SVC
// type sends to the state's backup authoriser) and the notes loaded into it.
// Each operation asks a client of the authoriser the emission type points at.
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NFe.h"

#include <memory>
#include <vector>

class TCertificadoA1;

class TComponenteNFe : public IComponenteDFe {
public:
    TComponenteNFe(TConfigClienteSefaz config, std::shared_ptr<TCertificadoA1> certificado, QString pastaEsquemas);

    TFormaEmissao FormaEmissao() const override { return m_forma; }
    void DefinirFormaEmissao(TFormaEmissao forma) override { m_forma = forma; }
    QString UFWebService() const override { return m_config.uf; }

    // The client of the authoriser in use (the state's, or its SVC).
    TClienteSefaz Cliente() const;
    // The national environment's event service (EPEC).
    TClienteSefaz ClienteNacional() const;
    const TCertificadoA1& Certificado() const { return *m_certificado; }
    std::shared_ptr<TCertificadoA1> CertificadoCompartilhado() const { return m_certificado; }
    const QString& PastaEsquemas() const { return m_pastaEsquemas; }
    int Ambiente() const { return m_config.tpAmb; }
    const TConfigClienteSefaz& Config() const { return m_config; }

    // The notes loaded (a built or a stored one) with their signed XML.
    std::vector<TNFe> Notas;
    std::vector<QByteArray> XmlsAssinados;
    void LimparNotas() {
        Notas.clear();
        XmlsAssinados.clear();
    }

private:
    TConfigClienteSefaz m_config;
    std::shared_ptr<TCertificadoA1> m_certificado;
    QString m_pastaEsquemas;
    TFormaEmissao m_forma = TFormaEmissao::teNormal;
};
